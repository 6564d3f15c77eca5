#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Kreisweg.hpp"
#include "wirkpult/Mittelkreis.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Verschiebbar.hpp"
#include "wirkpult/VollerKreis.hpp"
#include "wirkpult/VollesRechteck.hpp"
#include "referenz/Formen.hpp"

namespace {

using referenz::Zellen;
using wirkpult::Kreis;
using wirkpult::Matrix;
using wirkpult::Mittelkreis;
using wirkpult::Rechteck;
using wirkpult::VollerKreis;
using wirkpult::VollerMittelkreis;
using wirkpult::VollesRechteck;
using wirkpult::ganz::i128;
using wirkpult::ganz::u128;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t zwei62 = std::int64_t{1} << 62;

using Brett = std::unique_ptr<Matrix>;

Brett gezeichnet(const wirkpult::Geo& form) {
    auto m = std::make_unique<Matrix>();
    form.Zeichnen(*m);
    return m;
}

// The board cells a reference hands on to the callback it is given.
template <class Lies>
Brett soll(Lies lies) {
    auto m = std::make_unique<Matrix>();
    lies(referenz::in(*m));
    return m;
}

// Whether two boards hold the same cells; if not, the first few that differ.
::testing::AssertionResult gleich(const Brett& ist, const Brett& erwartet) {
    if (ist->Punkte == erwartet->Punkte) return ::testing::AssertionSuccess();
    auto fehler = ::testing::AssertionFailure();
    int n = 0;
    for (std::size_t x = 0; x < ist->Punkte.size(); ++x)
        for (std::size_t y = 0; y < ist->Punkte[x].size(); ++y)
            if (ist->Punkte[x][y] != erwartet->Punkte[x][y] && n++ < 8)
                fehler << " (" << x << "," << y << (ist->Punkte[x][y] ? ") extra" : ") missing");
    return fehler << " [" << n << " cells differ]";
}

std::size_t anzahl(const Brett& m) {
    std::size_t n = 0;
    for (const auto& spalte : m->Punkte)
        for (const bool gesetzt : spalte) n += gesetzt;
    return n;
}

// The filled circle around (mx, my): the reference walk, then each row from its leftmost to its
// rightmost cell.
Brett gefuellterWalk(i128 mx, i128 my, i128 r) {
    return soll([&](auto zelle) {
        referenz::gefuellt([&](auto besucht) { referenz::mittelkreis(mx, my, r, besucht); }, zelle);
    });
}

// Rows given as {y, first x, last x}.
Zellen spannen(std::initializer_list<std::array<std::int64_t, 3>> zeilen) {
    Zellen z;
    for (const auto& [y, von, bis] : zeilen)
        for (std::int64_t x = von; x <= bis; ++x) z.insert({x, y});
    return z;
}

// --- Filled circles and circles by their centre, small enough to walk -----------------------

TEST(VollerKreis, KleineRadienFuellenGenauDieseZellen) {
    const struct {
        std::int64_t x, y, r;
        Zellen zellen;
    } faelle[] = {
        {5, 7, 0, {{5, 7}}},
        {0, 0, 1, spannen({{0, 1, 1}, {1, 0, 2}, {2, 1, 1}})},
        {0, 0, 2, spannen({{0, 1, 3}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 1, 3}})},
        {-2, 497, 2, spannen({{497, 0, 1}, {498, 0, 2}, {499, 0, 2}})},
        {10, 10, -1, {}},
        {400, 0, 2, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message() << "VollerKreis " << f.x << " " << f.y << " " << f.r);
        EXPECT_EQ(referenz::zellenVon(*gezeichnet(VollerKreis(f.x, f.y, f.r))), f.zellen);
        EXPECT_EQ(referenz::zellenVon(*gezeichnet(VollerMittelkreis(f.x + f.r, f.y + f.r, f.r))), f.zellen);
    }
}

// Each case by the corner of its bounding square (x, y) and its radius; the centre shapes are
// placed at (x + r, y + r).
TEST(VollerKreis, GleichtDemGefuelltenWalkUndDerMittelkreisDemKreis) {
    // The comments name the cases of their line: laid out by hand.
    // clang-format off
    const struct {
        std::int64_t x, y, r;
    } faelle[] = {
        {5, 7, 0},       {0, 0, 1},       {0, 0, 2},      {10, 10, 30},    {150, 200, 199},
        {-1, -1, 1},     {-10, -20, 30},  {380, 480, 30}, {-30, 200, 30},  {100, 470, 30}, // partly off
        {-100, 10, 30},  {400, 0, 5},     {10, 500, 0},   {-61, -61, 30},                   // wholly off
        {10, 10, -1},    {10, 10, -30},   {300, 300, kMin},
        {-600, -600, 1000}, {-1800, -1700, 2000}, // the board inside the disc, the rim outside it
    };
    // clang-format on
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message() << "corner " << f.x << " " << f.y << ", radius " << f.r);
        const i128 mx = static_cast<i128>(f.x) + f.r, my = static_cast<i128>(f.y) + f.r;
        const Brett voll = gefuellterWalk(mx, my, f.r);
        EXPECT_TRUE(gleich(gezeichnet(VollerKreis(f.x, f.y, f.r)), voll));
        if (mx < kMin || my < kMin) continue; // x + r of kMin itself
        const auto cx = static_cast<std::int64_t>(mx), cy = static_cast<std::int64_t>(my);
        EXPECT_TRUE(gleich(gezeichnet(VollerMittelkreis(cx, cy, f.r)), voll));
        const Brett umriss = gezeichnet(Mittelkreis(cx, cy, f.r));
        EXPECT_TRUE(gleich(umriss, soll([&](auto zelle) { referenz::mittelkreis(mx, my, f.r, zelle); })));
        EXPECT_TRUE(gleich(umriss, gezeichnet(Kreis(f.x, f.y, f.r))));
    }
}

// The half-width of a filled row, the crux of filling circles too large to walk, held against
// the walk's outermost cell of each row: the library's (one root) for all radii up to 3000,
// the reference's (bisection) for those up to 1000.
TEST(VollerKreis, HalbeBreiteJederZeileStimmtMitDemWalk) {
    std::vector<i128> aussen;
    for (std::int64_t r = 0; r <= 3000; ++r) {
        aussen.assign(static_cast<std::size_t>(r) + 1, -1);
        referenz::kreisSchritte(r, [&aussen](i128 x, i128 y) {
            auto& zeileY = aussen[static_cast<std::size_t>(y)];
            auto& zeileX = aussen[static_cast<std::size_t>(x)];
            zeileY = std::max(zeileY, x);
            zeileX = std::max(zeileX, y);
        });
        int falsch = 0;
        for (std::int64_t a = 0; a <= r; ++a) {
            const i128 w = aussen[static_cast<std::size_t>(a)];
            falsch += w < 0; // a row without an outline cell
            falsch += static_cast<i128>(wirkpult::kreisweg::halbeBreite(r, a)) != w;
            if (r <= 1000) falsch += static_cast<i128>(referenz::halbeBreite(r, a)) != w;
        }
        ASSERT_EQ(falsch, 0) << "r = " << r;
    }
}

// --- Circles too large to walk ----------------------------------------------------------------

struct GrosserKreis {
    i128 mx, my; // the centre
    std::int64_t r;
    bool kreuzt; // whether the rim crosses the board
};

// t: the 45-degree offset of a radius, so that the rim crosses the board diagonally.
std::int64_t diagonal(std::int64_t r) {
    return static_cast<std::int64_t>(referenz::wurzel(static_cast<u128>(r) * static_cast<u128>(r) / 2));
}

TEST(VollerKreis, RiesigeRadienUndDie64BitEnden) {
    const std::int64_t t62 = diagonal(zwei62), tMax = diagonal(kMax);
    const GrosserKreis faelle[] = {
        {200 - i128{zwei62}, 250, zwei62, true}, // rightmost cell at (200, 250)
        {150, 3 + i128{zwei62}, zwei62, true},   // topmost cell at (150, 3)
        {200 - i128{t62}, 250 - i128{t62}, zwei62, true},
        {200 + i128{t62}, 250 + i128{t62}, zwei62, true},
        {kMax, 250, kMax, true},             // leftmost cell at (0, 250)
        {200 - i128{kMax}, 250, kMax, true}, // its corner lies beyond the 64-bit range
        {200 - i128{tMax}, 250 + i128{tMax}, kMax, true},
        {kMin, 250, kMax, false}, // rightmost cell at (-1, 250)
        {200, 250, kMax, false},  // the whole board inside
        {kMax, kMax, kMax, false},
        {kMin, kMin, 5, false},
        {200, 250, kMin, false},
    };
    for (const GrosserKreis& f : faelle) {
        const auto mx = static_cast<std::int64_t>(f.mx), my = static_cast<std::int64_t>(f.my);
        SCOPED_TRACE(Mittelkreis(mx, my, f.r).String());
        const Brett umriss = soll([&](auto zelle) { referenz::kreisAufDemBrett(f.mx, f.my, f.r, zelle); });
        const Brett voll = soll([&](auto zelle) { referenz::vollerKreisAufDemBrett(f.mx, f.my, f.r, zelle); });
        EXPECT_EQ(anzahl(umriss) > 0, f.kreuzt);
        EXPECT_TRUE(gleich(gezeichnet(Mittelkreis(mx, my, f.r)), umriss));
        EXPECT_TRUE(gleich(gezeichnet(VollerMittelkreis(mx, my, f.r)), voll));
        // The corner shapes, where the corner fits 64 bits.
        const i128 ex = f.mx - f.r, ey = f.my - f.r;
        if (ex < kMin || ex > kMax || ey < kMin || ey > kMax) continue;
        const auto x = static_cast<std::int64_t>(ex), y = static_cast<std::int64_t>(ey);
        EXPECT_TRUE(gleich(gezeichnet(Kreis(x, y, f.r)), umriss));
        EXPECT_TRUE(gleich(gezeichnet(VollerKreis(x, y, f.r)), voll));
    }
    EXPECT_EQ(anzahl(gezeichnet(VollerMittelkreis(200, 250, kMax))), std::size_t{wirkpult::Breite * wirkpult::Hoehe});
}

// --- Filled rectangles --------------------------------------------------------------------------

TEST(VollesRechteck, IstUmrissUndFlaeche) {
    const struct {
        std::int64_t x, y, b, h;
        std::size_t anzahl;
    } faelle[] = {
        {50, 50, 60, 60, 61 * 61},
        {3, 4, 0, 0, 1},
        {3, 4, 5, 0, 6},
        {3, 4, 0, 5, 6},
        // Negative width or height: the area is empty, the outline's edges remain.
        {100, 100, -10, 5, 12},
        {100, 100, 5, -10, 12},
        {100, 100, -5, -5, 0},
        {0, 0, kMin, 5, 6},
        // Partly and wholly off the board.
        {-10, -10, 20, 20, 11 * 11},
        {390, 490, 20, 20, 10 * 10},
        {400, 0, 5, 5, 0},
        {0, -6, 5, 5, 0},
        // The 64-bit extremes: far edges beyond the range are taken exactly.
        {-1, -1, kMax, kMax, 400 * 500},
        {kMin, kMin, kMax, kMax, 0},
        {kMax, kMax, kMax, kMax, 0},
        {kMin, 10, kMax, 0, 0},
        {kMin, 10, -1, 0, 0},
        {kMax, kMin, kMin, kMax, 0},
    };
    for (const auto& f : faelle) {
        const VollesRechteck q(f.x, f.y, f.b, f.h);
        SCOPED_TRACE(q.String());
        const Brett z = gezeichnet(q);
        EXPECT_EQ(anzahl(z), f.anzahl);
        EXPECT_TRUE(
            gleich(z, soll([&](auto zelle) { referenz::vollesRechteckAufDemBrett(f.x, f.y, f.b, f.h, zelle); })));
        if (f.b < 0 || f.h < 0) {
            EXPECT_TRUE(gleich(z, gezeichnet(Rechteck(f.x, f.y, f.b, f.h))));
        }
    }
}

// --- All filled shapes against the references, at random ---------------------------------------

TEST(Gefuellt, ZufaelligeFormenGleichenDenReferenzen) {
    std::mt19937_64 zufall(20240612);
    const auto zahl = [&zufall](std::int64_t von, std::int64_t bis) {
        return std::uniform_int_distribution<std::int64_t>(von, bis)(zufall);
    };
    for (int runde = 0; runde < 600; ++runde) {
        // Small radii and those past the outline's switch to the per-step form.
        const std::int64_t r = runde % 2 ? zahl(-3, 60) : zahl(900, 1600);
        const std::int64_t mx = zahl(-r - 20, 420 + r), my = zahl(-r - 20, 520 + r);
        const Mittelkreis k(mx, my, r);
        SCOPED_TRACE(k.String());
        const Brett voll = gefuellterWalk(mx, my, r);
        ASSERT_TRUE(gleich(gezeichnet(VollerMittelkreis(mx, my, r)), voll));
        ASSERT_TRUE(gleich(gezeichnet(VollerKreis(mx - r, my - r, r)), voll));
        ASSERT_TRUE(gleich(gezeichnet(k), soll([&](auto zelle) { referenz::mittelkreis(mx, my, r, zelle); })));

        const VollesRechteck q(zahl(-700, 450), zahl(-700, 550), zahl(-50, 900), zahl(-50, 900));
        ASSERT_TRUE(gleich(gezeichnet(q), soll([&](auto zelle) {
                               referenz::vollesRechteckAufDemBrett(q.X, q.Y, q.Breite, q.Hoehe, zelle);
                           })))
            << q.String();
    }
}

// --- Hit tests and text forms ----------------------------------------------------------------------

TEST(Mittelkreis, IstEnthaltenIstDieScheibeUmDieMitte) {
    const struct {
        std::int64_t mx, my, r, x1, y1;
        bool drin;
    } faelle[] = {
        {0, 0, 3, 3, 0, true},
        {0, 0, 3, 3, 1, false},
        {0, 0, 3, 2, 2, true},
        {0, 0, 3, -2, -3, false},
        {5, 5, 0, 5, 5, true},
        {5, 5, 0, 5, 6, false},
        // A negative radius hits the disc of radius |r| around the same centre.
        {0, 0, -3, -3, 0, true},
        {0, 0, -3, 0, 3, true},
        {0, 0, -3, 4, 0, false},
        // The 64-bit extremes: distances beyond the range are taken exactly.
        {kMax, kMax, kMax, 0, kMax, true},
        {kMax, kMax, kMax, 0, kMax - 1, false},
        {kMin, kMin, kMin, 0, kMin, true},
        {kMin, kMin, kMin, kMax, kMin, false},
        {kMin, 0, kMax, -1, 0, true},
        {kMin, 0, kMax, 0, 0, false},
        {kMax, kMin, kMin, kMin, kMax, false},
        {kMin, kMin, kMax, kMin, kMin, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message()
                     << "Mittelkreis " << f.mx << " " << f.my << " " << f.r << " at " << f.x1 << " " << f.y1);
        EXPECT_EQ(Mittelkreis(f.mx, f.my, f.r).IstEnthalten(f.x1, f.y1), f.drin);
        EXPECT_EQ(VollerMittelkreis(f.mx, f.my, f.r).IstEnthalten(f.x1, f.y1), f.drin);
    }
}

// The filled shapes hit what their outlines hit, and a centre circle with r >= 0 what the
// corner circle around the same centre hits.
TEST(Gefuellt, TrefferWieDieUmrisse) {
    const std::int64_t werte[] = {kMin, kMin + 1, -31, -1, 0, 1, 7, 30, 31, kMax - 1, kMax};
    for (const std::int64_t a : werte)
        for (const std::int64_t b : werte)
            for (const std::int64_t x1 : werte)
                for (const std::int64_t y1 : werte) {
                    SCOPED_TRACE(::testing::Message() << a << " " << b << " at " << x1 << " " << y1);
                    ASSERT_EQ(VollesRechteck(a, 0, b, 30).IstEnthalten(x1, y1),
                              Rechteck(a, 0, b, 30).IstEnthalten(x1, y1));
                    ASSERT_EQ(VollerKreis(a, 0, b).IstEnthalten(x1, y1), Kreis(a, 0, b).IstEnthalten(x1, y1));
                    const i128 ex = static_cast<i128>(a) - 31, ey = static_cast<i128>(b) - 31;
                    if (ex >= kMin && ey >= kMin) {
                        const Kreis umDieselbeMitte(static_cast<std::int64_t>(ex), static_cast<std::int64_t>(ey), 31);
                        ASSERT_EQ(Mittelkreis(a, b, 31).IstEnthalten(x1, y1), umDieselbeMitte.IstEnthalten(x1, y1));
                    }
                }
}

TEST(Gefuellt, Textformen) {
    const struct {
        std::shared_ptr<wirkpult::Geo> form;
        std::string text;
    } faelle[] = {
        {wirkpult::NewVollesRechteck(50, 50, 60, -60), "VollesRechteck: 50 50 60 -60"},
        {wirkpult::NewVollerKreis(10, 20, 30), "VollerKreis: 10 20 30"},
        {wirkpult::NewMittelkreis(kMin, -1, kMax), "Mittelkreis: -9223372036854775808 -1 9223372036854775807"},
        {wirkpult::NewVollerMittelkreis(200, 250, -5), "VollerMittelkreis: 200 250 -5"},
        // The outlines keep theirs.
        {wirkpult::NewKreis(10, 20, 30), "Kreis: 10 20 30"},
        {wirkpult::NewRechteck(1, 2, 3, 4), "Rechteck: 1 2 3 4"},
    };
    for (const auto& f : faelle) EXPECT_EQ(wirkpult::TextformVon(f.form.get()), f.text);
    EXPECT_EQ(VollesRechteck(1, 2, 3, 4).String(), "VollesRechteck: 1 2 3 4");
    EXPECT_EQ(VollerKreis(1, 2, 3).String(), "VollerKreis: 1 2 3");
    EXPECT_EQ(Mittelkreis(1, 2, 3).String(), "Mittelkreis: 1 2 3");
    EXPECT_EQ(VollerMittelkreis(1, 2, 3).String(), "VollerMittelkreis: 1 2 3");
}

} // namespace
