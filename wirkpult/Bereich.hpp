// A rectangle of board cells: where a shape draws, or where the board changed.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Matrix.hpp"

namespace wirkpult {

// A rectangle of board cells, x0..x1 and y0..y1 both included; empty when x0 > x1 or y0 > y1.
struct Bereich {
    std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    bool leer() const noexcept { return x0 > x1 || y0 > y1; }
    bool schneidet(const Bereich& o) const noexcept {
        return !leer() && !o.leer() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
    // The smallest rectangle holding both.
    Bereich mit(const Bereich& o) const noexcept {
        if (leer()) return o;
        if (o.leer()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    std::int64_t zellen() const noexcept { return leer() ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
    static Bereich brett() noexcept { return {0, 0, Breite - 1, Hoehe - 1}; }
    friend bool operator==(const Bereich&, const Bereich&) = default;
};

} // namespace wirkpult
