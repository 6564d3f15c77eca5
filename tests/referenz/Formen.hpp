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
#include <vector>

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

// The circle around the centre (mx, my): every step of the walk mirrored eight ways.
template <class Zelle>
void mittelkreis(i128 mx, i128 my, i128 r, Zelle&& zelle) {
    kreisSchritte(r, [&](i128 a, i128 b) {
        for (const i128 sa : {1, -1})
            for (const i128 sb : {1, -1}) {
                zelle(mx + sa * a, my + sb * b);
                zelle(mx + sb * b, my + sa * a);
            }
    });
}

// The circle whose bounding square has its corner at (x, y), so its centre is (x + r, y + r).
template <class Zelle>
void kreis(i128 x, i128 y, i128 r, Zelle&& zelle) {
    mittelkreis(x + r, y + r, r, zelle);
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
inline std::uint64_t yBeiSchritt(u128 r, u128 x) {
    return static_cast<std::uint64_t>((u128{wurzel(4 * ((r - x) * (r + x)))} + 1) / 2);
}

// A circle too large to walk, read per board column and row: the walk plots the steps x with
// x <= yBeiSchritt(r, x), so a board column at distance x from the centre holds the two cells
// at distance y above and below it, and a board row likewise the two cells left and right.
// Hands on board cells only.
template <class Zelle>
void kreisAufDemBrett(i128 cx, i128 cy, i128 radius, Zelle&& zelle) {
    if (radius < 0) return;
    auto brett = aufsBrett(zelle);
    const auto r = static_cast<u128>(radius);
    for (const bool spaltenweise : {true, false}) {
        const i128 c = spaltenweise ? cx : cy;
        for (i128 a = 0; a < (spaltenweise ? wirkpult::Breite : wirkpult::Hoehe); ++a) {
            const u128 x = static_cast<u128>(a >= c ? a - c : c - a);
            if (x > r) continue;
            const u128 y = yBeiSchritt(r, x);
            if (x > y) continue;
            for (const i128 seite : {i128{1}, i128{-1}}) {
                if (spaltenweise)
                    brett(a, cy + seite * static_cast<i128>(y));
                else
                    brett(cx + seite * static_cast<i128>(y), a);
            }
        }
    }
}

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

// --- Filled shapes -------------------------------------------------------------------------

// What a walk visits, filled row by row: in each board row, every cell from the leftmost to the
// rightmost cell the walk visits in that row, those two included (wherever they lie). Hands on
// board cells only: a filled row of a large shape is far wider than the board.
template <class Weg, class Zelle>
void gefuellt(Weg&& weg, Zelle&& zelle) {
    struct Spanne {
        i128 von = 0, bis = -1;
        bool besucht = false;
    };
    std::vector<Spanne> zeilen(static_cast<std::size_t>(wirkpult::Hoehe));
    weg([&zeilen](i128 x, i128 y) {
        if (y < 0 || y >= wirkpult::Hoehe) return;
        Spanne& s = zeilen[static_cast<std::size_t>(y)];
        if (!s.besucht) s = {x, x, true};
        s.von = x < s.von ? x : s.von;
        s.bis = x > s.bis ? x : s.bis;
    });
    auto brett = aufsBrett(zelle);
    for (std::size_t y = 0; y < zeilen.size(); ++y) {
        const i128 von = zeilen[y].von < 0 ? 0 : zeilen[y].von;
        const i128 bis = zeilen[y].bis >= wirkpult::Breite ? wirkpult::Breite - 1 : zeilen[y].bis;
        for (i128 x = von; x <= bis; ++x) brett(x, static_cast<i128>(y));
    }
}

// How far the filled circle of radius r reaches left and right of its centre in the row a rows
// above or below it (0 <= a <= r): the distance of the row's outermost outline cell. The walk
// plots the steps x with x <= Y(x) (Y = yBeiSchritt), each at (x, Y(x)) and mirrored at
// (Y(x), x). If step a is plotted, its mirrored cell (Y(a), a) is the outermost, since every
// step x with Y(x) = a stands at x <= a <= Y(a). Otherwise the outermost is the last plotted
// step x with Y(x) >= a; both are found by bisection, as x - Y(x) rises and Y falls with x.
inline u128 halbeBreite(u128 r, u128 a) {
    const auto geplottet = [r](u128 x) { return x <= yBeiSchritt(r, x); };
    if (geplottet(a)) return yBeiSchritt(r, a);
    u128 letzter = 0, nicht = a; // step 0 is plotted, step a is not
    while (nicht - letzter > 1) {
        const u128 mitte = letzter + (nicht - letzter) / 2;
        if (geplottet(mitte))
            letzter = mitte;
        else
            nicht = mitte;
    }
    u128 von = 0, bis = letzter; // Y(0) = r >= a
    while (von < bis) {
        const u128 mitte = bis - (bis - von) / 2;
        if (yBeiSchritt(r, mitte) >= a)
            von = mitte;
        else
            bis = mitte - 1;
    }
    return von;
}

// The filled circle of radius r around (cx, cy), read row by row through halbeBreite, for
// circles too large to walk (gefuellt over mittelkreis gives the same for the others). Hands
// on board cells only; a negative radius has none.
template <class Zelle>
void vollerKreisAufDemBrett(i128 cx, i128 cy, i128 r, Zelle&& zelle) {
    if (r < 0) return;
    for (i128 y = 0; y < wirkpult::Hoehe; ++y) {
        const i128 a = y >= cy ? y - cy : cy - y;
        if (a > r) continue;
        const i128 w = static_cast<i128>(halbeBreite(static_cast<u128>(r), static_cast<u128>(a)));
        for (i128 x = 0; x < wirkpult::Breite; ++x)
            if (cx - w <= x && x <= cx + w) zelle(x, y);
    }
}

// The filled rectangle, board cell by board cell: the cells of its outline and those of its
// area x <= i <= x + b, y <= j <= y + h (which a negative width or height leaves empty).
template <class Zelle>
void vollesRechteckAufDemBrett(i128 x, i128 y, i128 b, i128 h, Zelle&& zelle) {
    for (i128 i = 0; i < wirkpult::Breite; ++i)
        for (i128 j = 0; j < wirkpult::Hoehe; ++j) {
            const bool inSpalten = x <= i && i <= x + b, inZeilen = y <= j && j <= y + h;
            const bool rand = (inSpalten && (j == y || j == y + h)) || (inZeilen && (i == x || i == x + b));
            if (rand || (inSpalten && inZeilen)) zelle(static_cast<std::int64_t>(i), static_cast<std::int64_t>(j));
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
