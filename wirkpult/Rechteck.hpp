// A rectangle outline.
#pragma once

#include <string>

#include "Punkt.hpp"

namespace wirkpult {

// Punkt is the top-left corner; the right edge is column X + Breite, the bottom edge row
// Y + Hoehe, both drawn.
struct Rechteck : Punkt {
    std::int64_t Breite = 0;
    std::int64_t Hoehe = 0;

    Rechteck() = default;
    Rechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) : Punkt(x, y), Breite(b), Hoehe(h) {}

    // The whole filled rectangle, edges included (exact arithmetic, no overflow).
    bool IstEnthalten(std::int64_t x1, std::int64_t y1) const override;
    // The outline; a negative width leaves only the two vertical edges, a negative height only
    // the horizontal ones. Cost is bounded by the board.
    void Zeichnen(Matrix& m) const override;
    // "Rechteck: X Y Breite Hoehe"
    std::string String() const;

private:
    // The library's questions (see Geo).
    bool eigenerRahmen(Bereich& rahmen) const override;
    std::string eigeneTextform() const override { return String(); }
};

std::shared_ptr<Rechteck> NewRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);

} // namespace wirkpult
