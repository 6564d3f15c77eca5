// The midpoint walk of a circle around an exact centre, and its filled form: what the circle
// shapes draw (Kreis, VollerKreis, Mittelkreis, VollerMittelkreis). Internal to the library:
// its 128-bit types are not public.
#pragma once

#include <cstdint>

#include "Bereich.hpp"
#include "Ganzzahl.hpp"
#include "Matrix.hpp"

namespace wirkpult::kreisweg {

// A cell given exactly; one beyond the 64-bit range is off the board, and saturating keeps it so.
inline void setze(Matrix& m, ganz::i128 x, ganz::i128 y) noexcept {
    m.setzePunkt(ganz::saettige(x), ganz::saettige(y));
}

// The eight mirrored cells of one step, in the walk's order.
template <class Z, class Setze>
inline void achtfach(Z x, Z y, Z x0, Z y0, Setze&& setzen) {
    setzen(x0 + x, y0 + y);
    setzen(x0 - x, y0 + y);
    setzen(x0 + x, y0 - y);
    setzen(x0 - x, y0 - y);
    setzen(x0 + y, y0 + x);
    setzen(x0 - y, y0 + x);
    setzen(x0 + y, y0 - x);
    setzen(x0 - y, y0 - x);
}

// The outline of radius r around (cx, cy): the walk over one eighth, mirrored eight ways.
// Nothing for a negative radius. The cost is bounded by the board, not by the radius.
void umriss(Matrix& m, ganz::i128 cx, ganz::i128 cy, std::int64_t r) noexcept;

// The filled circle of radius r around (cx, cy): in each row, every cell from the leftmost to
// the rightmost cell of the outline in that row. Nothing for a negative radius; at most one
// root or two per board row.
void scheibe(Matrix& m, ganz::i128 cx, ganz::i128 cy, std::int64_t r) noexcept;

// Half the width of the filled circle of radius r in the row a rows above or below its centre
// (0 <= a <= r): the largest distance from the centre of an outline cell in that row.
std::uint64_t halbeBreite(std::uint64_t r, std::uint64_t a) noexcept;

// The part of the board that holds the outline of radius r around (cx, cy), and so its filled
// form; empty for a negative radius.
Bereich rahmen(ganz::i128 cx, ganz::i128 cy, std::int64_t r) noexcept;

// Whether (x, y) lies in the closed disc of radius |r| around (cx, cy), exactly.
bool imKreis(ganz::i128 cx, ganz::i128 cy, std::int64_t r, std::int64_t x, std::int64_t y) noexcept;

} // namespace wirkpult::kreisweg
