#include "Kreisweg.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Formauskunft.hpp"

// Arithmetic. The walk is defined over the exact integers: the centre, the mirrored cells
// x0 +- x and the decision variable are what mathematics makes of them, never a 64-bit wrap.
// A cell whose exact coordinates lie outside the 64-bit range is therefore off the board and
// dropped, like every other off-board cell.
//
// Bounding the cost. Write d_x and y_x for the decision variable and y of the walk when it
// comes to step x. By induction d_x = 4(x+1)^2 + (2 y_x - 1)^2 - 4r^2, and y_x is
//
//     Y(x) = the largest y >= 0 with y = 0 or 4x^2 + (2y - 1)^2 <= 4r^2
//          = floor((q + 1) / 2),  q = floor(sqrt(4 (r^2 - x^2))),
//
// for every step the walk reaches. (Step: if y_x = Y(x) and d_x <= 0, then Y(x+1) = y_x.
// Otherwise Y(x+1) < y_x, and 4(x+1)^2 + (2 y_x - 3)^2 = 4x^2 + (2 y_x - 1)^2 + 8(x - y_x) + 12
// <= 4r^2 as long as x <= y_x - 2, so Y(x+1) = y_x - 1. At x >= y_x - 1 the walk's next test
// x + 1 <= y_{x+1} and the test x + 1 <= Y(x+1) agree by the same two facts.) Since x - Y(x) grows
// with x, the walk plots exactly the steps 0 <= x <= r with x <= Y(x). So every step can be
// computed on its own, and a large circle only computes the steps that can reach the board.
//
// Filling. Let xl be the last step plotted. The outline's cells in the row a rows from the
// centre (0 <= a <= r) are at the distances x of the plotted steps with Y(x) = a, and at Y(a) when
// step a is plotted (the mirrored family). When a <= xl, that is a <= Y(a), the outermost is
// Y(a): a step x with Y(x) = a has x <= Y(x) = a <= Y(a). When a > xl, the outermost is the
// largest x with Y(x) >= a. That x is plotted, since no step past xl has Y(x) >= a (there
// Y(x) <= Y(xl + 1) <= xl), and Y(x) = a exactly: y falls by at most one a step, and
// Y(xl) <= xl + 1 <= a (the walk stopped at xl + 1 > Y(xl + 1) >= Y(xl) - 1). For a >= 1,
// Y(x) >= a says 4x^2 <= 4r^2 - (2a - 1)^2, so that x is
// floor(floor(sqrt(4r^2 - (2a - 1)^2)) / 2): one root and no search. Every row from -r to r
// thus holds outline cells, and the filled circle is these rows' spans, its outline included.

namespace wirkpult::kreisweg {

namespace {

using ganz::i128;
using ganz::u128;

constexpr i128 spalten = Breite; // the board, not a shape's width
constexpr i128 zeilen = Hoehe;

// Below this radius the plain walk (at most ~0.71 r steps) is the cheapest way; its values
// then stay far inside the 64-bit range.
constexpr std::int64_t kleinerRadius = 1024;

// floor(sqrt(n)) for every 128-bit n; the result is below 2^64.
std::uint64_t wurzel(u128 n) noexcept {
    constexpr u128 groesste = std::numeric_limits<std::uint64_t>::max();
    const long double schaetzung = std::sqrt(static_cast<long double>(n));
    u128 s = schaetzung >= 0x1p64L ? groesste : static_cast<u128>(static_cast<std::uint64_t>(schaetzung));
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        // A short long double leaves the estimate thousands off; one Newton step brings it
        // back to within one.
        if (s > 0) s = (s + n / s) / 2;
        if (s > groesste) s = groesste;
    }
    while (s * s > n) --s;
    while (s < groesste && (s + 1) * (s + 1) <= n) ++s;
    return static_cast<std::uint64_t>(s);
}

// The y the walk plots at step x, for 0 <= x <= r.
std::uint64_t yBeiSchritt(std::uint64_t r, std::uint64_t x) noexcept {
    const u128 n = 4 * (static_cast<u128>(r - x) * (static_cast<u128>(r) + x)); // 4(r^2 - x^2) < 2^128
    return static_cast<std::uint64_t>((static_cast<u128>(wurzel(n)) + 1) / 2);
}

// The plain walk, for radii whose values fit 64 bits easily.
void kleinerKreis(Matrix& m, std::int64_t r, std::int64_t x0, std::int64_t y0) noexcept {
    std::int64_t d = 5 - 4 * r;
    std::int64_t x = 0;
    std::int64_t y = r;
    while (x <= y) {
        achtfach(x, y, x0, y0, [&m](std::int64_t a, std::int64_t b) { m.setzePunkt(a, b); });
        if (d <= 0) {
            d += 8 * x + 12;
        } else {
            d += 8 * (x - y) + 20;
            --y;
        }
        ++x;
    }
}

// A large circle, one mirrored family at a time. A family puts step x at a cell one of whose
// coordinates is c +- x; only the (at most 500) steps that bring that coordinate onto the board
// are computed, each by the closed form.
void grosserKreis(Matrix& m, std::int64_t radius, i128 cx, i128 cy) noexcept {
    const auto r = static_cast<std::uint64_t>(radius);
    for (const bool getauscht : {false, true}) {
        // a: the axis along which the family moves with x; b: the one that carries Y(x).
        const i128 ca = getauscht ? cy : cx;
        const i128 cb = getauscht ? cx : cy;
        const i128 ausdehnung = getauscht ? zeilen : spalten;
        for (const int sa : {1, -1}) {
            // Steps x with 0 <= ca + sa * x < ausdehnung, and 0 <= x <= r.
            i128 von = sa > 0 ? -ca : ca - (ausdehnung - 1);
            i128 bis = sa > 0 ? ausdehnung - 1 - ca : ca;
            if (von < 0) von = 0;
            if (bis > static_cast<i128>(r)) bis = r;
            for (i128 x = von; x <= bis; ++x) {
                const std::uint64_t y = yBeiSchritt(r, static_cast<std::uint64_t>(x));
                // Past the walk's last step, and x - Y(x) only grows. (Such a step would only
                // repeat a cell of the mirrored family, but it costs a root.)
                if (x > static_cast<i128>(y)) break;
                const i128 a = ca + sa * x;
                for (const int sb : {1, -1}) {
                    const i128 b = cb + sb * static_cast<i128>(y);
                    if (getauscht)
                        setze(m, b, a);
                    else
                        setze(m, a, b);
                }
            }
        }
    }
}

// Whether no cell of the square of half-side r around (cx, cy) lies on the board.
bool abseits(i128 cx, i128 cy, i128 r) noexcept {
    return cx + r < 0 || cx - r >= spalten || cy + r < 0 || cy - r >= zeilen;
}

} // namespace

void umriss(Matrix& m, i128 cx, i128 cy, std::int64_t r) noexcept {
    if (r < 0 || abseits(cx, cy, r)) return; // a negative radius: the walk's loop test fails at once
    if (r < kleinerRadius) {
        // The bounding square meets the board, so the centre lies within a radius of it.
        kleinerKreis(m, r, static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cy));
    } else {
        grosserKreis(m, r, cx, cy);
    }
}

std::uint64_t halbeBreite(std::uint64_t r, std::uint64_t a) noexcept {
    const std::uint64_t y = yBeiSchritt(r, a);
    if (a <= y) return y;
    // a >= 1 here, and 4r^2 - (2a - 1)^2 = (2r - 2a + 1)(2r + 2a - 1) <= 4r^2 < 2^128.
    const u128 n = (2 * static_cast<u128>(r - a) + 1) * (2 * static_cast<u128>(r) + 2 * static_cast<u128>(a) - 1);
    return wurzel(n) / 2;
}

void scheibe(Matrix& m, i128 cx, i128 cy, std::int64_t r) noexcept {
    if (r < 0 || abseits(cx, cy, r)) return;
    const auto ur = static_cast<std::uint64_t>(r);
    for (i128 y = std::max<i128>(cy - r, 0), unten = std::min<i128>(cy + r, zeilen - 1); y <= unten; ++y) {
        const i128 w = halbeBreite(ur, static_cast<std::uint64_t>(y >= cy ? y - cy : cy - y));
        const i128 links = std::max<i128>(cx - w, 0), rechts = std::min<i128>(cx + w, spalten - 1);
        // Both on the board once the span meets it, so the cells fit 64 bits.
        for (i128 x = links; x <= rechts; ++x) m.setzePunkt(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y));
    }
}

Bereich rahmen(i128 cx, i128 cy, std::int64_t r) noexcept {
    if (r < 0) return {};
    return aufsBrett(cx - r, cy - r, cx + r, cy + r);
}

bool imKreis(i128 cx, i128 cy, std::int64_t r, std::int64_t x, std::int64_t y) noexcept {
    const auto betrag = [](i128 v) { return static_cast<u128>(v < 0 ? -v : v); };
    const u128 ar = betrag(r), ax = betrag(cx - x), ay = betrag(cy - y);
    if (ax > ar || ay > ar) return false;
    // All three are now at most 2^63, so each square is at most 2^126 and the sum fits.
    return ax * ax + ay * ay <= ar * ar;
}

} // namespace wirkpult::kreisweg
