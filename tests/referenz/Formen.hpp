// The board's shapes written again straight from their drawing rules, as plain loops over exact
// 128-bit integers: what the model tests, the fuzz targets and the end-to-end tests hold the
// drawn cells against. Nothing here calls the library's drawing code (the font table is read as
// data), and nothing needs GoogleTest, so that the fuzz targets can use it as well.
//
// A walk hands every cell it visits to a callback zelle(x, y), also cells off the board and
// cells it visits twice; aufsBrett and in() narrow that to the board.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Matrix.hpp"
#include "wirkpult/Text.hpp"

namespace referenz {

using wirkpult::ganz::i128;
using wirkpult::ganz::u128;

// Board cells as (x, y) pairs, for comparisons that print the cells that differ.
using Zellen = std::set<std::pair<std::int64_t, std::int64_t>>;

inline bool aufDemBrett(i128 x, i128 y) { return x >= 0 && x < wirkpult::Breite && y >= 0 && y < wirkpult::Hoehe; }

// A callback for the walks that passes only the cells on the board on, as 64-bit values.
template <class Setze>
auto aufsBrett(Setze setze) {
    return [setze](i128 x, i128 y) mutable {
        if (aufDemBrett(x, y)) setze(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y));
    };
}

// A callback for the walks that sets the cells on the board in m.
inline auto in(wirkpult::Matrix& m) {
    return aufsBrett([&m](std::int64_t x, std::int64_t y) {
        m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
    });
}

// A callback for the walks that collects every cell; only for shapes whose cells fit 64 bits.
inline auto in(Zellen& z) {
    return [&z](i128 x, i128 y) { z.insert({static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)}); };
}

// The cells set in m.
inline Zellen zellenVon(const wirkpult::Matrix& m) {
    Zellen z;
    for (std::int64_t x = 0; x < wirkpult::Breite; ++x)
        for (std::int64_t y = 0; y < wirkpult::Hoehe; ++y)
            if (m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) z.insert({x, y});
    return z;
}

// --- Circle --------------------------------------------------------------------------------

// The midpoint walk of radius r, one call schritt(x, y) per step (x, y) of the octant from the
// top of the circle, relative to its centre. Returns the x at which it stops: the first x
// above the walk's y. A negative radius takes no step.
template <class Schritt>
i128 kreisSchritte(i128 r, Schritt&& schritt) {
    i128 d = 5 - 4 * r, x = 0, y = r;
    for (; x <= y; ++x) {
        schritt(x, y);
        if (d > 0) {
            d += 8 * (x - y) + 20;
            --y;
        } else {
            d += 8 * x + 12;
        }
    }
    return x;
}

// The circle whose bounding square has its corner at (x, y): every step of the walk mirrored
// eight ways around the centre (x + r, y + r).
template <class Zelle>
void kreis(i128 x, i128 y, i128 r, Zelle&& zelle) {
    const i128 mx = x + r, my = y + r;
    kreisSchritte(r, [&](i128 a, i128 b) {
        for (const i128 sa : {1, -1})
            for (const i128 sb : {1, -1}) {
                zelle(mx + sa * a, my + sb * b);
                zelle(mx + sb * b, my + sa * a);
            }
    });
}

// floor(sqrt(n)), digit by digit in base 4; the result is below 2^64.
inline std::uint64_t wurzel(u128 n) {
    u128 w = 0, bit = u128{1} << 126;
    while (bit > n) bit >>= 2;
    for (; bit != 0; bit >>= 2) {
        if (n >= w + bit) {
            n -= w + bit;
            w = (w >> 1) + bit;
        } else {
            w >>= 1;
        }
    }
    return static_cast<std::uint64_t>(w);
}

// The walk's y at step x (0 <= x <= r < 2^63) without walking: the largest y >= 0 with y = 0
// or 4x^2 + (2y - 1)^2 <= 4r^2 (the model test Kreis.GeschlosseneFormDesSchrittsStimmtMitDemWalk
// holds both against the walk).
inline std::uint64_t yBeiSchritt(u128 r, u128 x) { return (u128{wurzel(4 * ((r - x) * (r + x)))} + 1) / 2; }

// --- Rectangle, line -----------------------------------------------------------------------

// The outline: rows y and y + h from column x to x + b, columns x and x + b from row y to
// y + h. A negative width leaves only the two columns, a negative height only the two rows.
template <class Zelle>
void rechteck(i128 x, i128 y, i128 b, i128 h, Zelle&& zelle) {
    for (i128 i = x; i <= x + b; ++i) {
        zelle(i, y);
        zelle(i, y + h);
    }
    for (i128 j = y; j <= y + h; ++j) {
        zelle(x, j);
        zelle(x + b, j);
    }
}

// The line from (x1, y1) to (x2, y2), both ends included: the textbook midpoint walk, one
// cell per step along the longer axis a (x on a tie), stepping the other axis whenever the
// decision value is positive, so that a point midway between two cells keeps to the start's side.
template <class Zelle>
void linie(i128 x1, i128 y1, i128 x2, i128 y2, Zelle&& zelle) {
    const i128 dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const bool xHaupt = dx >= dy;
    const i128 da = xHaupt ? dx : dy, db = xHaupt ? dy : dx;
    const i128 sa = (xHaupt ? x2 >= x1 : y2 >= y1) ? 1 : -1, sb = (xHaupt ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    i128 a = xHaupt ? x1 : y1, b = xHaupt ? y1 : x1, d = 2 * db - da;
    for (i128 i = 0; i <= da; ++i, a += sa) {
        if (xHaupt)
            zelle(a, b);
        else
            zelle(b, a);
        if (d > 0) {
            b += sb;
            d -= 2 * da;
        }
        d += 2 * db;
    }
}

// --- Text in the 6 x 8 font ------------------------------------------------------------------

// Whether the character cell of `zeichen` is black at column k (0 to 6, the seventh being the
// gap to the next character) and row i (0 to 7, top down). Bytes below 32 and above 127 have
// no glyph and are blank.
inline bool glyphenPunkt(unsigned char zeichen, int k, int i) {
    if (zeichen < 32 || zeichen > 127 || k < 0 || k >= 6 || i < 0 || i >= 8) return false;
    return (wirkpult::font[zeichen - 32u][static_cast<std::size_t>(k)] >> i & 1) != 0;
}

// Text with the left end of its baseline at (x, y): byte n's character cell spans columns
// x + 7n to x + 7n + 6 and the eight rows above row y.
template <class Zelle>
void text(i128 x, i128 y, std::string_view bytes, Zelle&& zelle) {
    i128 links = x;
    for (const char c : bytes) {
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < 8; ++i)
                if (glyphenPunkt(static_cast<unsigned char>(c), k, i)) zelle(links + k, y - 8 + i);
        links += 7;
    }
}

} // namespace referenz
