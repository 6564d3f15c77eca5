// Circles placed by their centre, as an outline and filled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Punkt.hpp"

namespace wirkpult {

// Punkt is the centre. The outline is that of the Kreis around the same centre:
// Mittelkreis(mx, my, r) draws what Kreis(mx - r, my - r, r) draws. The centre may lie anywhere
// in the 64-bit range, also where that Kreis's corner would not fit: the walk is exact.
struct Mittelkreis : Punkt {
    std::int64_t Radius = 0;

    Mittelkreis() = default;
    Mittelkreis(std::int64_t x, std::int64_t y, std::int64_t radius) : Punkt(x, y), Radius(radius) {}

    // The closed disc of radius |Radius| around the centre, exactly.
    bool IstEnthalten(std::int64_t x1, std::int64_t y1) const override;
    // The midpoint walk; a negative radius draws nothing. The cost is bounded by the board.
    void Zeichnen(Matrix& m) const override;
    // "Mittelkreis: X Y Radius"
    std::string String() const;

private:
    // The library's questions (see Geo).
    bool eigenerRahmen(Bereich& rahmen) const override;
    std::string eigeneTextform() const override { return String(); }
};

// Filled as a VollerKreis: in each board row, every cell from the leftmost to the rightmost
// outline cell of that row. The hit test is the Mittelkreis's disc.
struct VollerMittelkreis : Mittelkreis {
    using Mittelkreis::Mittelkreis;

    void Zeichnen(Matrix& m) const override;
    // "VollerMittelkreis: X Y Radius"
    std::string String() const;

private:
    // The library's questions (see Geo). The Mittelkreis's box: the disc lies within its outline's.
    bool eigenerRahmen(Bereich& rahmen) const override;
    std::string eigeneTextform() const override { return String(); }
};

std::shared_ptr<Mittelkreis> NewMittelkreis(std::int64_t x, std::int64_t y, std::int64_t radius);
std::shared_ptr<VollerMittelkreis> NewVollerMittelkreis(std::int64_t x, std::int64_t y, std::int64_t radius);

} // namespace wirkpult
