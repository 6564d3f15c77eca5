#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Text.hpp"
#include "referenz/Formen.hpp"

namespace {

using referenz::Zellen;
using referenz::zellenVon;
using wirkpult::Kreis;
using wirkpult::Matrix;
using wirkpult::Rechteck;
using wirkpult::ganz::i128;
using wirkpult::ganz::u128;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

Zellen gezeichnet(const wirkpult::Geo& form) {
    Matrix m{};
    form.Zeichnen(m);
    return zellenVon(m);
}

// Fails (and ends the run) instead of hanging when a drawing does not finish. It looks every
// 100 ms rather than trusting one long wait to be woken: under Wine one such wait once ran its
// whole minute on a drawing that takes a tenth of a second.
template <class F>
void mitFrist(F arbeit) {
    auto fertig = std::make_shared<std::promise<void>>();
    auto ergebnis = fertig->get_future();
    std::thread([arbeit, fertig] {
        arbeit();
        fertig->set_value();
    }).detach();
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ergebnis.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < frist) {
    }
    if (ergebnis.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        ADD_FAILURE() << "drawing did not finish within 60 s";
        std::abort();
    }
}

// --- Shapes too large to walk, read cell by cell --------------------------------------------

// What the walk sets, cell by cell: with s <= t the two distances from the centre, the cell
// is set exactly when t is the largest y >= 0 with y = 0 or 4 s^2 + (2y - 1)^2 <= 4 r^2.
bool liegtAufKreis(const Kreis& k, i128 px, i128 py) {
    if (k.Radius < 0) return false;
    const u128 r = static_cast<u128>(k.Radius);
    const i128 dx = px - (k.X + static_cast<i128>(k.Radius)), dy = py - (k.Y + static_cast<i128>(k.Radius));
    const u128 a = static_cast<u128>(dx < 0 ? -dx : dx), b = static_cast<u128>(dy < 0 ? -dy : dy);
    const u128 s = a < b ? a : b, t = a < b ? b : a;
    if (t > r) return false;
    const u128 rest = 4 * ((r - s) * (r + s)); // 4 (r^2 - s^2)
    const u128 unter = t == 0 ? 0 : (2 * t - 1) * (2 * t - 1);
    return unter <= rest && rest < (2 * t + 1) * (2 * t + 1);
}

bool liegtAufRechteck(const Rechteck& q, i128 px, i128 py) {
    const i128 x0 = q.X, y0 = q.Y, x1 = x0 + q.Breite, y1 = y0 + q.Hoehe;
    return (x0 <= px && px <= x1 && (py == y0 || py == y1)) || (y0 <= py && py <= y1 && (px == x0 || px == x1));
}

// --- Circles ------------------------------------------------------------------------------

struct KreisFall {
    std::int64_t x, y, r;
    Zellen zellen;
};

TEST(Kreis, KleineRadienSetzenGenauDieseZellen) {
    const KreisFall faelle[] = {
        {5, 7, 0, {{5, 7}}},
        {0, 0, 1, {{1, 0}, {0, 1}, {2, 1}, {1, 2}}},
        {0, 0, 2, {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 4}, {2, 0}, {2, 4}, {3, 0}, {3, 4}, {4, 1}, {4, 2}, {4, 3}}},
        // Partly off the board: only the on-board cells remain.
        {-1, -1, 1, {{1, 0}, {0, 1}}},
        {398, 498, 1, {{399, 498}, {398, 499}}},
        // Wholly off the board.
        {-3, 10, 1, {}},
        {400, 10, 2, {}},
        {10, 500, 0, {}},
    };
    for (const KreisFall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << "Kreis " << f.x << " " << f.y << " " << f.r);
        EXPECT_EQ(gezeichnet(*wirkpult::NewKreis(f.x, f.y, f.r)), f.zellen);
    }
}

TEST(Kreis, Radius30HatDiesen168Zellen) {
    const Kreis k(10, 10, 30);
    const Zellen z = gezeichnet(k);
    EXPECT_EQ(z.size(), 168u);
    std::int64_t xmin = kMax, xmax = kMin, ymin = kMax, ymax = kMin;
    int ausserhalb = 0;
    for (const auto& [x, y] : z) {
        xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
        if (!k.IstEnthalten(x, y)) ++ausserhalb;
    }
    EXPECT_EQ(xmin, 10);
    EXPECT_EQ(xmax, 70);
    EXPECT_EQ(ymin, 10);
    EXPECT_EQ(ymax, 70);
    EXPECT_EQ(ausserhalb, 88);
}

struct Treffer {
    std::int64_t x, y, r, x1, y1;
    bool drin;
};

TEST(Kreis, IstEnthaltenIstDieGeschlosseneScheibe) {
    const Treffer faelle[] = {
        {10, 10, 30, 40, 40, true},
        {10, 10, 30, 40, 10, true},
        {10, 10, 30, 70, 40, true},
        {10, 10, 30, 71, 40, false},
        {10, 10, 30, 10, 10, false},
        {10, 10, 30, 61, 61, true},
        {10, 10, 30, 62, 62, false},
        {5, 5, 0, 5, 5, true},
        {5, 5, 0, 6, 5, false},
        // A negative radius hits the disc of radius -r around (X + r, Y + r) = (7, 7).
        {10, 10, -3, 7, 7, true},
        {10, 10, -3, 4, 7, true},
        {10, 10, -3, 7, 10, true},
        {10, 10, -3, 9, 9, true},
        {10, 10, -3, 9, 10, false},
        {10, 10, -3, 10, 10, false},
        {10, 10, -3, 3, 7, false},
        // The 64-bit extremes: centres and distances beyond the range are taken exactly.
        {0, 0, kMax, kMax, kMax, true},
        {0, 0, kMax, 0, kMax, true},
        {0, 0, kMax, 0, 0, false},
        {kMax, kMin, kMax, kMax, -1, true},
        {kMax, kMin, kMax, kMax, 0, false},
        {kMax, kMax, kMax, kMin, kMin, false},
        {0, 0, kMin, kMin, kMin, true},
        {0, 0, kMin, 0, kMin, true},
        {0, 0, kMin, kMax, kMin, false},
        {kMin, kMin, kMin, kMin, kMin, false},
        {kMin, kMin, kMax, -1, -1, true},
        {kMin, kMin, kMax, kMax, kMax, false},
    };
    for (const Treffer& f : faelle) {
        SCOPED_TRACE(::testing::Message()
                     << "Kreis " << f.x << " " << f.y << " " << f.r << " at " << f.x1 << " " << f.y1);
        EXPECT_EQ(Kreis(f.x, f.y, f.r).IstEnthalten(f.x1, f.y1), f.drin);
    }
}

TEST(Kreis, NegativerRadiusZeichnetNichts) {
    for (const std::int64_t r : {std::int64_t{-1}, std::int64_t{-3}, std::int64_t{-1000}, kMin})
        for (const std::int64_t ort : {std::int64_t{0}, std::int64_t{200}, kMax})
            EXPECT_TRUE(gezeichnet(Kreis(ort, ort, r)).empty()) << r << " at " << ort;
}

TEST(Kreis, SymmetrischeZellenAuchJenseitsDes64BitBereichs) {
    Matrix m{};
    Kreis::setSymetricPixelCirle(3, 5, 100, 200, m);
    EXPECT_EQ(zellenVon(m),
              (Zellen{{103, 205}, {97, 205}, {103, 195}, {97, 195}, {105, 203}, {95, 203}, {105, 197}, {95, 197}}));

    // kMin - kMax wrapped round would be 1, a cell on the board; taken exactly it is far off.
    Matrix n{};
    Kreis::setSymetricPixelCirle(0, kMax, kMin, 10, n);
    Kreis::setSymetricPixelCirle(kMax, 0, 10, kMin, n);
    Kreis::setSymetricPixelCirle(kMin, kMin, kMax, kMax, n);
    EXPECT_TRUE(zellenVon(n).empty());

    // x0 - x = 0 is on the board; x0 + x = -2^64 is not, though it wraps round to 0.
    Matrix o{};
    Kreis::setSymetricPixelCirle(kMin, 0, kMin, 20, o);
    EXPECT_EQ(zellenVon(o), (Zellen{{0, 20}}));
}

// The walk's y at step x is the largest y >= 0 with y = 0 or 4x^2 + (2y-1)^2 <= 4r^2, and it
// stops at the first x above that y. Drawing large circles relies on both, and so do the
// references that read such circles through the root (referenz::yBeiSchritt).
TEST(Kreis, GeschlosseneFormDesSchrittsStimmtMitDemWalk) {
    for (std::int64_t r = 0; r <= 5000; ++r) {
        const i128 rr = 4 * r * r;
        const auto passt = [rr](i128 x, i128 y) { return y == 0 || 4 * x * x + (2 * y - 1) * (2 * y - 1) <= rr; };
        int falsch = 0;
        const i128 ende = referenz::kreisSchritte(r, [&](i128 x, i128 y) {
            const auto geschlossen = referenz::yBeiSchritt(static_cast<u128>(r), static_cast<u128>(x));
            falsch += !passt(x, y) || passt(x, y + 1) || geschlossen != y;
        });
        ASSERT_EQ(falsch, 0) << "r = " << r;
        ASSERT_FALSE(passt(ende, ende)) << "r = " << r << " stops too early";
    }
}

// --- Rectangles ---------------------------------------------------------------------------

struct RechteckFall {
    std::int64_t x, y, b, h;
    std::size_t anzahl;
};

TEST(Rechteck, ZeichnetDenUmriss) {
    const RechteckFall faelle[] = {
        {50, 50, 60, 60, 240},
        {3, 4, 0, 0, 1},
        {3, 4, 5, 0, 6},
        {3, 4, 0, 5, 6},
        // Negative width: the two vertical edges only; negative height: the horizontal ones.
        {100, 100, -10, 5, 12},
        {100, 100, 5, -10, 12},
        {100, 100, -5, -5, 0},
        // Partly and wholly off the board.
        {-10, -10, 20, 20, 21},
        {390, 490, 20, 20, 19},
        {400, 0, 5, 5, 0},
        {0, -6, 5, 5, 0},
    };
    for (const RechteckFall& f : faelle) {
        const auto q = wirkpult::NewRechteck(f.x, f.y, f.b, f.h);
        SCOPED_TRACE(q->String());
        const Zellen z = gezeichnet(*q);
        EXPECT_EQ(z.size(), f.anzahl);
        for (const auto& [x, y] : z) EXPECT_TRUE(liegtAufRechteck(*q, x, y)) << x << " " << y;
    }
}

TEST(Rechteck, IstEnthaltenIstDieGefuellteFlaeche) {
    const Rechteck q(50, 50, 60, 60);
    const std::pair<std::int64_t, std::int64_t> drin[] = {{50, 50}, {110, 110}, {80, 80}, {110, 50}, {50, 110}};
    const std::pair<std::int64_t, std::int64_t> draussen[] = {{49, 80}, {111, 80}, {80, 49}, {80, 111}, {kMin, kMin}};
    for (const auto& [x, y] : drin) EXPECT_TRUE(q.IstEnthalten(x, y)) << x << " " << y;
    for (const auto& [x, y] : draussen) EXPECT_FALSE(q.IstEnthalten(x, y)) << x << " " << y;

    // A negative width or height hits nothing, not even the edges it draws.
    for (const Rechteck& leer : {Rechteck(100, 100, -10, 5), Rechteck(100, 100, 5, -10)})
        for (std::int64_t x = 85; x <= 110; ++x)
            for (std::int64_t y = 85; y <= 110; ++y) ASSERT_FALSE(leer.IstEnthalten(x, y)) << x << " " << y;

    // Far edges beyond the 64-bit range are taken exactly.
    EXPECT_TRUE(Rechteck(kMax, kMax, kMax, kMax).IstEnthalten(kMax, kMax));
    EXPECT_TRUE(Rechteck(kMin, kMin, kMax, kMax).IstEnthalten(-1, -1));
    EXPECT_FALSE(Rechteck(kMin, kMin, kMax, kMax).IstEnthalten(0, -1));
    EXPECT_TRUE(Rechteck(kMin, kMin, kMax, kMax).IstEnthalten(kMin, kMin));
    EXPECT_FALSE(Rechteck(0, 0, kMin, 0).IstEnthalten(0, 0));
}

// --- Text forms, moves, points ---------------------------------------------------------------

TEST(Formen, Textform) {
    EXPECT_EQ(Kreis(10, 20, 30).String(), "Kreis: 10 20 30");
    EXPECT_EQ(Kreis(-1, kMin, kMax).String(), "Kreis: -1 -9223372036854775808 9223372036854775807");
    EXPECT_EQ(Rechteck(50, 50, 60, 60).String(), "Rechteck: 50 50 60 60");
    EXPECT_EQ(Rechteck(-3, 0, kMin, -7).String(), "Rechteck: -3 0 -9223372036854775808 -7");
}

TEST(Formen, VerschiebenUndSetzenBewegenJedeForm) {
    const std::shared_ptr<wirkpult::Geo> formen[] = {std::make_shared<wirkpult::Punkt>(10, 10),
                                                     wirkpult::NewKreis(10, 10, 3), wirkpult::NewRechteck(10, 10, 4, 4),
                                                     wirkpult::NewText(10, 10, "A")};
    for (const auto& form : formen) {
        const std::shared_ptr<wirkpult::Geo> zweiter = form; // a second holder sees the same shape
        form->Verschieben(-5, 3);
        EXPECT_EQ(std::make_pair(zweiter->GetX(), zweiter->GetY()), std::make_pair(std::int64_t{5}, std::int64_t{13}));
        form->SetX(7);
        EXPECT_EQ(std::make_pair(zweiter->GetX(), zweiter->GetY()), std::make_pair(std::int64_t{7}, std::int64_t{13}));
        form->SetY(-2);
        EXPECT_EQ(zweiter->GetY(), -2);

        // Moves past the 64-bit range wrap around.
        form->SetX(kMax);
        form->SetY(kMin);
        form->Verschieben(1, -1);
        EXPECT_EQ(std::make_pair(form->GetX(), form->GetY()), std::make_pair(kMin, kMax));
        form->Verschieben(kMin, kMax);
        EXPECT_EQ(std::make_pair(form->GetX(), form->GetY()), std::make_pair(std::int64_t{0}, std::int64_t{-2}));
    }
}

TEST(Punkt, TrifftUndZeichnetNurSeineZelle) {
    const wirkpult::Punkt p(3, 4);
    EXPECT_TRUE(p.IstEnthalten(3, 4));
    for (const auto& [x, y] : {std::pair<std::int64_t, std::int64_t>{4, 4}, {3, 5}, {2, 4}, {3, 3}})
        EXPECT_FALSE(p.IstEnthalten(x, y));
    EXPECT_EQ(gezeichnet(p), (Zellen{{3, 4}}));
    EXPECT_TRUE(gezeichnet(wirkpult::Punkt(kMin, 4)).empty());
}

// --- Bounded drawing against the plain algorithms ---------------------------------------------

TEST(Formen, BegrenztesZeichnenGleichtDemEinfachenAlgorithmus) {
    std::mt19937_64 zufall(20240611);
    const auto zahl = [&zufall](std::int64_t von, std::int64_t bis) {
        return std::uniform_int_distribution<std::int64_t>(von, bis)(zufall);
    };
    auto erwartet = std::make_unique<Matrix>(), ist = std::make_unique<Matrix>();
    const auto vergleiche = [&](const wirkpult::Geo& form, auto soll) {
        *erwartet = wirkpult::basis;
        *ist = wirkpult::basis;
        soll(*erwartet);
        form.Zeichnen(*ist);
        return ist->Punkte == erwartet->Punkte;
    };
    for (int runde = 0; runde < 1500; ++runde) {
        // Small radii take the plain walk, large ones the per-step closed form.
        const std::int64_t r = runde % 2 ? zahl(0, 60) : zahl(900, 1600);
        const Kreis k(zahl(-2 * r - 20, 420), zahl(-2 * r - 20, 520), r);
        ASSERT_TRUE(vergleiche(k, [&k](Matrix& m) { referenz::kreis(k.X, k.Y, k.Radius, referenz::in(m)); }))
            << k.String();

        const Rechteck q(zahl(-700, 450), zahl(-700, 550), zahl(-50, 900), zahl(-50, 900));
        ASSERT_TRUE(vergleiche(q, [&q](Matrix& m) {
            referenz::rechteck(q.X, q.Y, q.Breite, q.Hoehe, referenz::in(m));
        })) << q.String();

        std::string bytes(static_cast<std::size_t>(zahl(0, 120)), ' ');
        for (char& c : bytes) c = static_cast<char>(zahl(0, 255));
        const auto t = wirkpult::NewText(zahl(-7 * static_cast<std::int64_t>(bytes.size()) - 20, 420), zahl(-10, 520),
                                         bytes);
        ASSERT_TRUE(vergleiche(*t, [&t](Matrix& m) { referenz::text(t->X, t->Y, t->Text, referenz::in(m)); }))
            << t->X << " " << t->Y << " " << bytes.size();
    }
}

// Draws a circle (under the hang guard), checks every board cell against liegtAufKreis and
// returns the number of cells set.
std::size_t zeichneUndPruefe(const Kreis& k) {
    auto m = std::make_unique<Matrix>();
    mitFrist([&] { k.Zeichnen(*m); });
    std::size_t anzahl = 0, falsch = 0;
    for (std::int64_t x = 0; x < wirkpult::Breite; ++x)
        for (std::int64_t y = 0; y < wirkpult::Hoehe; ++y) {
            const bool gesetzt = m->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (gesetzt != liegtAufKreis(k, x, y) && falsch++ < 5) ADD_FAILURE() << "cell " << x << " " << y;
            anzahl += gesetzt;
        }
    return anzahl;
}

TEST(Formen, RiesigeFormenKostenNurDasBrett) {
    const std::int64_t billiarde = 1'000'000'000'000'000;
    // t: the 45-degree offset of a radius, so that the arc crosses the board diagonally.
    const auto diagonal = [](std::int64_t r) {
        return static_cast<std::int64_t>(referenz::wurzel(static_cast<u128>(r) * static_cast<u128>(r) / 2));
    };
    const std::int64_t t15 = diagonal(billiarde), tMax = diagonal(kMax);
    struct Fall {
        Kreis k;
        bool kreuzt; // whether the arc crosses the board
    };
    const Fall kreise[] = {
        {Kreis(200 - 2 * billiarde, 250 - billiarde, billiarde), true}, // rightmost point at (200, 250)
        {Kreis(150 - billiarde, 3, billiarde), true},                   // topmost point at (150, 3)
        {Kreis(200 - t15 - billiarde, 250 - t15 - billiarde, billiarde), true},
        {Kreis(100, 250 - kMax, kMax), true}, // leftmost point at (100, 250)
        {Kreis(200 + tMax - kMax, 250 + tMax - kMax, kMax), true},
        {Kreis(-70500 - 100000, -70500 - 100000, 100000), true},
        {Kreis(kMin, kMin, kMax), false}, // centre (-1, -1), the rim far away
        {Kreis(kMax, kMax, kMax), false},
        {Kreis(0, 0, kMax), false},
        {Kreis(kMax - 10, kMax - 10, billiarde), false},
        {Kreis(kMin, 0, billiarde), false},
    };
    for (const Fall& f : kreise) {
        SCOPED_TRACE(f.k.String());
        EXPECT_EQ(zeichneUndPruefe(f.k) >= 300, f.kreuzt);
    }

    const RechteckFall rechtecke[] = {
        {-5, 10, billiarde * 1000, 300, 800},
        {0, 0, kMax, 499, 400 + 400 + 498},
        {-billiarde * 1000, 100, 2 * billiarde * 1000, billiarde * 1000, 400},
        {10, 20, kMin, 30, 31},
        {20, 300, 30, kMin, 31},
        {kMin, kMin, kMax, kMax, 0},
        {-1, -1, kMax, kMax, 0},
        {kMax, kMax, kMax, kMax, 0},
        {kMax, kMin, kMin, kMax, 0},
    };
    for (const RechteckFall& f : rechtecke) {
        const Rechteck q(f.x, f.y, f.b, f.h);
        SCOPED_TRACE(q.String());
        Matrix m{};
        mitFrist([&] { q.Zeichnen(m); });
        const Zellen z = zellenVon(m);
        EXPECT_EQ(z.size(), f.anzahl);
        for (const auto& [x, y] : z) EXPECT_TRUE(liegtAufRechteck(q, x, y)) << x << " " << y;
    }
}

} // namespace

namespace {

// Near 2^64 a floating-point square root is often one off, and at some steps that moves the
// walk's y. r = 5w + 1 at step x = 3w + 1 is such a step: 4(r^2 - x^2) = (8w + 1)^2 - 1, so y is
// 4w, while a root rounded up to 8w + 1 would give 4w + 1.
TEST(Kreis, RiesigeRadienMitExakterWurzel) {
    for (const std::int64_t w : {std::int64_t{1'000'000'000'000'000'000}, std::int64_t{123'456'789'012'345'678},
                                 std::int64_t{1'800'000'000'000'000'000}, std::int64_t{4'294'967'296}}) {
        const std::int64_t r = 5 * w + 1, x = 3 * w + 1, y = 4 * w;
        // Step x of the family (x0 - x, y0 - y) at board cell (200, 250).
        const Kreis k(200 + x - r, 250 + y - r, r);
        SCOPED_TRACE(k.String());
        ASSERT_TRUE(liegtAufKreis(k, 200, 250));
        EXPECT_GT(zeichneUndPruefe(k), 300u);
    }

    // Huge circles through a random board cell, at a random step of the family (x0 - x, y0 - y).
    std::mt19937_64 zufall(77);
    for (int runde = 0; runde < 24; ++runde) {
        const auto r = static_cast<std::int64_t>(zufall() >> (1 + runde % 24));
        const auto x = static_cast<std::int64_t>((static_cast<u128>(zufall() >> 1) * static_cast<u128>(r) >> 63) * 7 /
                                                 10);
        const auto y = static_cast<std::int64_t>(referenz::yBeiSchritt(static_cast<u128>(r), static_cast<u128>(x)));
        const std::int64_t px = static_cast<std::int64_t>(zufall() % 400),
                           py = static_cast<std::int64_t>(zufall() % 500);
        const Kreis k(px + x - r, py + y - r, r);
        SCOPED_TRACE(k.String());
        ASSERT_TRUE(liegtAufKreis(k, px, py));
        EXPECT_GT(zeichneUndPruefe(k), 0u);
    }
}

} // namespace
