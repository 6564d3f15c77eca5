// The line shape: its cells against the plain midpoint walk, lines between the ends of the
// 64-bit range, its hit test, moves and text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "wirkpult/Linie.hpp"
#include "wirkpult/Verschiebbar.hpp"
#include "wirkpult/Ziehbar.hpp"
#include "referenz/Formen.hpp"

namespace {

using wirkpult::Linie;
using wirkpult::Matrix;

constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minI64 = std::numeric_limits<std::int64_t>::min();

using referenz::Zellen;

// The whole walk, off-board cells included (short lines only).
Zellen walk(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    Zellen z;
    referenz::linie(x1, y1, x2, y2, referenz::in(z));
    return z;
}

Zellen aufDemBrett(const Zellen& z) {
    Zellen b;
    for (const auto& [x, y] : z)
        if (referenz::aufDemBrett(x, y)) b.insert({x, y});
    return b;
}

Zellen gezeichnet(const Linie& l) {
    auto m = wirkpult::NewMatrix();
    l.Zeichnen(*m);
    return referenz::zellenVon(*m);
}

} // namespace

TEST(Linie, SetsTheCellsOfTheMidpointWalkBothEndsIncluded) {
    struct Fall {
        std::int64_t x1, y1, x2, y2;
        Zellen zellen;
    };
    const Fall faelle[] = {
        {5, 5, 5, 5, {{5, 5}}},
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {2, 3, 2, 0, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // Midway between two cells the walk keeps to the start's row, in either direction.
        {0, 0, 2, 1, {{0, 0}, {1, 0}, {2, 1}}},
        {2, 1, 0, 0, {{2, 1}, {1, 1}, {0, 0}}},
        {0, 0, 1, 2, {{0, 0}, {0, 1}, {1, 2}}},
        {10, 10, 4, 13, {{10, 10}, {9, 10}, {8, 11}, {7, 11}, {6, 12}, {5, 12}, {4, 13}}},
    };
    for (const auto& f : faelle) {
        const Linie l(f.x1, f.y1, f.x2, f.y2);
        EXPECT_EQ(gezeichnet(l), f.zellen) << l.String();
    }
}

TEST(Linie, ClippedDrawingAndHitTestAgreeWithTheWholeWalk) {
    // Lines of every direction, many crossing the board's edges or lying off it.
    std::mt19937_64 gen(20240611);
    std::uniform_int_distribution<std::int64_t> zx(-300, 700), zy(-300, 800), kurz(-6, 6);
    for (int n = 0; n < 800; ++n) {
        const std::int64_t x1 = zx(gen), y1 = zy(gen);
        const bool nah = n % 3 == 0; // short lines too, where rounding matters most
        const std::int64_t x2 = nah ? x1 + kurz(gen) : zx(gen), y2 = nah ? y1 + kurz(gen) : zy(gen);
        const Linie l(x1, y1, x2, y2);
        const Zellen soll = walk(x1, y1, x2, y2);
        ASSERT_EQ(gezeichnet(l), aufDemBrett(soll)) << l.String();
        for (const auto& [x, y] : soll) ASSERT_TRUE(l.IstEnthalten(x, y)) << l.String() << " at " << x << " " << y;
        // Beside each cell of the walk, across the minor axis, nothing else belongs to it.
        for (const auto& [x, y] : soll)
            for (const auto& [ax, ay] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                ASSERT_EQ(l.IstEnthalten(ax, ay), soll.count({ax, ay}) == 1) << l.String() << " at " << ax << " " << ay;
    }
}

TEST(Linie, LinesBetweenTheEndsOfTheRangeAreExactAndCostTheBoard) {
    constexpr std::int64_t e18 = 1'000'000'000'000'000'000;
    struct Fall {
        const char* was;
        std::int64_t x1, y1, x2, y2;
        bool (*aufDerLinie)(std::int64_t x, std::int64_t y);
    };
    const Fall faelle[] = {
        {"the whole diagonal", minI64, minI64, maxI64, maxI64, [](std::int64_t x, std::int64_t y) { return x == y; }},
        {"the diagonal backwards", maxI64, maxI64, minI64, minI64,
         [](std::int64_t x, std::int64_t y) { return x == y; }},
        {"a whole row", minI64, 7, maxI64, 7, [](std::int64_t, std::int64_t y) { return y == 7; }},
        {"a whole column", 3, maxI64, 3, minI64, [](std::int64_t x, std::int64_t) { return x == 3; }},
        {"slope one half", -2 * e18, -e18, 2 * e18, e18, [](std::int64_t x, std::int64_t y) { return y == x / 2; }},
        // One step in 2e18 columns, exactly midway at column 0: the start's row keeps it.
        {"one step midway", -e18, 250, e18, 251,
         [](std::int64_t x, std::int64_t y) { return y == (x >= 1 ? 251 : 250); }},
        // Extents near 2^64, where 2 * db * i passes 2^128.
        {"just below the diagonal", minI64, minI64, maxI64, maxI64 - 1,
         [](std::int64_t x, std::int64_t y) { return y == x - 1; }},
    };
    for (const auto& f : faelle) {
        const Linie l(f.x1, f.y1, f.x2, f.y2);
        Zellen soll;
        for (std::int64_t x = 0; x < wirkpult::Breite; ++x)
            for (std::int64_t y = 0; y < wirkpult::Hoehe; ++y)
                if (f.aufDerLinie(x, y)) soll.insert({x, y});
        EXPECT_EQ(gezeichnet(l), soll) << f.was;
        for (std::int64_t x = 0; x < wirkpult::Breite; ++x)
            for (std::int64_t y = 0; y < wirkpult::Hoehe; ++y)
                ASSERT_EQ(l.IstEnthalten(x, y), f.aufDerLinie(x, y)) << f.was << " at " << x << " " << y;
        EXPECT_TRUE(l.IstEnthalten(f.x1, f.y1)) << f.was;
        EXPECT_TRUE(l.IstEnthalten(f.x2, f.y2)) << f.was;
    }
    // Past its ends a line has no cells, even where its continuation would.
    const Linie l(0, 0, maxI64, maxI64);
    EXPECT_FALSE(l.IstEnthalten(-1, -1));
    EXPECT_FALSE(l.IstEnthalten(minI64, minI64));
}

TEST(Linie, MovesAsAWholeAndEachEndWrapsLikeAPoint) {
    Linie l(10, 20, 30, 5);
    l.Verschieben(-5, 3);
    EXPECT_EQ(l.String(), "Linie: 5 23 25 8");
    l.SetX(100);
    EXPECT_EQ(l.String(), "Linie: 100 23 120 8");
    l.SetY(-1);
    EXPECT_EQ(l.String(), "Linie: 100 -1 120 -16");
    EXPECT_EQ(l.GetX(), 100);
    EXPECT_EQ(l.GetY(), -1);

    Linie w(maxI64 - 1, 0, maxI64, minI64);
    w.Verschieben(2, -1);
    EXPECT_EQ(w.X, minI64);
    EXPECT_EQ(w.X2, minI64 + 1);
    EXPECT_EQ(w.Y2, maxI64);
    Linie s(minI64, 0, maxI64, 0); // the widest line: its end moves by as much, wrapping
    s.SetX(0);
    EXPECT_EQ(s.X, 0);
    EXPECT_EQ(s.X2, -1);
}

TEST(Linie, TextFormAlsoInsideADraggableEntry) {
    const auto l = wirkpult::NewLinie(1, -2, 3, 4);
    EXPECT_EQ(l->String(), "Linie: 1 -2 3 4");
    wirkpult::Verschiebbar v{l, "strich", wirkpult::NewZiehbar()};
    EXPECT_EQ(v.String(), "Verschiebbar: strich Linie: 1 -2 3 4 Ziehbar");
}
