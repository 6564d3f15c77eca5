// A filled rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Rechteck.hpp"

namespace wirkpult {

// The Rechteck's outline and its hit area, every cell (x, y) with X <= x <= X + Breite and
// Y <= y <= Y + Hoehe. With Breite and Hoehe >= 0 that is the whole block; with a negative
// one the area is empty and only the outline is drawn, as a Rechteck draws it. The hit test
// is the Rechteck's.
struct VollesRechteck : Rechteck {
    using Rechteck::Rechteck;

    // Exact arithmetic; the cost is bounded by the board.
    void Zeichnen(Matrix& m) const override;
    // "VollesRechteck: X Y Breite Hoehe"
    std::string String() const;

private:
    // The library's questions (see Geo). The Rechteck's box: the area lies within its outline's.
    bool eigenerRahmen(Bereich& rahmen) const override;
    std::string eigeneTextform() const override { return String(); }
};

std::shared_ptr<VollesRechteck> NewVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);

} // namespace wirkpult
