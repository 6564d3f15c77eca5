// Filled shapes added by a routine on the test bench: the bench's cells are the independent
// reference's (tests/referenz/Formen.hpp), for shapes partly off the board, shapes that reach
// beyond the 64-bit range, a filled circle moved over a filled rectangle, and a picture built
// unseen and shown in one full redraw.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "referenz/Formen.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;
using referenz::i128;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The reference's cells of a shape, set into a board m.
using Soll = std::function<void(Matrix& m)>;

// The filled circle around (mx, my): small enough to walk, the outline walk filled row by row;
// else read row by row.
Soll vollerKreis(i128 mx, i128 my, i128 r) {
    return [=](Matrix& m) {
        if (r <= 1'000'000)
            referenz::gefuellt([&](auto besucht) { referenz::mittelkreis(mx, my, r, besucht); }, referenz::in(m));
        else
            referenz::vollerKreisAufDemBrett(mx, my, r, referenz::in(m));
    };
}

Soll vollesRechteck(i128 x, i128 y, i128 b, i128 h) {
    return [=](Matrix& m) { referenz::vollesRechteckAufDemBrett(x, y, b, h, referenz::in(m)); };
}

// Whether the bench shows exactly the cells of soll; if not, the first few that differ.
::testing::AssertionResult zeigt(Pruefstand& stand, const std::vector<Soll>& soll) {
    auto erwartet = std::make_unique<Matrix>();
    for (const auto& s : soll) s(*erwartet);
    auto ist = std::make_unique<Matrix>(stand.Brett());
    if (ist->Punkte == erwartet->Punkte) return ::testing::AssertionSuccess();
    auto fehler = ::testing::AssertionFailure();
    int n = 0;
    for (std::int64_t y = 0; y < Hoehe; ++y)
        for (std::int64_t x = 0; x < Breite; ++x) {
            const bool a = ist->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (a != erwartet->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] && n++ < 8)
                fehler << " (" << x << "," << y << (a ? ") extra" : ") missing");
        }
    return fehler << " [" << n << " cells differ]";
}

TEST(PruefstandFormen, FilledShapesOnTheBenchAreTheReferencesCells) {
    const struct {
        const char* was;
        std::function<void(Wirkpult*)> lauf;
        std::vector<Soll> soll;
    } faelle[] = {
        {"partly off: a filled circle over the top left, a centre one over the bottom right, a rectangle over "
         "the left edge",
         [](Wirkpult* wp) {
             wp->NeuerVollerKreis(-20, -15, 40);
             wp->NeuerVollerMittelkreis(390, 490, 35);
             wp->NeuesVollesRechteck(-30, 200, 100, 80);
         },
         {vollerKreis(20, 25, 40), vollerKreis(390, 490, 35), vollesRechteck(-30, 200, 100, 80)}},
        {"overlapping and on the edges: a filled circle just touching the right edge, a rectangle across the "
         "bottom",
         [](Wirkpult* wp) {
             wp->NeuerVollerMittelkreis(200, 250, 60);
             wp->NeuerVollerKreis(339, 100, 30);
             wp->NeuesVollesRechteck(150, 470, 300, 100);
         },
         {vollerKreis(200, 250, 60), vollerKreis(369, 130, 30), vollesRechteck(150, 470, 300, 100)}},
        {"beyond the 64-bit range: a circle around (-1, -1) that covers the board, one whose left edge just "
         "reaches column 0, a rectangle reaching past the largest cell",
         [](Wirkpult* wp) {
             wp->NeuerVollerKreis(kMin, kMin, kMax);
             wp->NeuerVollerMittelkreis(kMax, 250, kMax);
             wp->NeuesVollesRechteck(10, 20, kMax, kMax);
         },
         {vollerKreis(-1, -1, kMax), vollerKreis(kMax, 250, kMax), vollesRechteck(10, 20, kMax, kMax)}},
        {"at the edge of the 64-bit range, just on and just off the board: circles around the largest column "
         "whose rows end in column 399 and in column 400, negative radii, a rectangle whose far corner is (-1, -1)",
         [](Wirkpult* wp) {
             wp->NeuerVollerMittelkreis(kMax, 100, kMax - 399);
             wp->NeuerVollerMittelkreis(kMax, 300, kMax - 400);
             wp->NeuerVollerMittelkreis(200, 250, -5);
             wp->NeuerVollerKreis(10, 10, kMin);
             wp->NeuesVollesRechteck(kMin, kMin, kMax, kMax);
         },
         {vollerKreis(kMax, 100, kMax - 399)}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        Pruefstand stand(f.lauf);
        EXPECT_TRUE(zeigt(stand, f.soll));
    }
}

// A filled circle moved partly off the board, over and off a filled rectangle: the part of the
// board it left is drawn again from what lies there.
TEST(PruefstandFormen, AFilledCircleMovedOverAFilledRectangleLeavesNothingBehind) {
    Pruefstand stand([](Wirkpult* wp) {
        wp->NeuesVollesRechteck(100, 100, 80, 50);
        auto k = wp->NeuerVollerKreis(80, 80, 30);
        wp->Pause(10);
        wp->VerschiebeObjektNach(k, 370, 120);
        wp->Pause(10);
        wp->VerschiebeObjektNach(k, 120, 90);
    });
    ASSERT_TRUE(stand.Warte());
    EXPECT_TRUE(zeigt(stand, {vollesRechteck(100, 100, 80, 50), vollerKreis(110, 110, 30)}));
    ASSERT_TRUE(stand.Uhr(10));
    EXPECT_TRUE(zeigt(stand, {vollesRechteck(100, 100, 80, 50), vollerKreis(400, 150, 30)}));
    ASSERT_TRUE(stand.Uhr(10));
    EXPECT_TRUE(zeigt(stand, {vollesRechteck(100, 100, 80, 50), vollerKreis(150, 120, 30)}));
}

// More shapes than one piece of a full redraw, added with drawing off and shown by
// StarteZeichnen: every piece is drawn.
TEST(PruefstandFormen, APictureBuiltUnseenIsShownWholeInOneFullRedraw) {
    std::mt19937 zufall(11);
    std::uniform_int_distribution<std::int64_t> x(-10, Breite + 10), y(-10, Hoehe + 10), r(0, 6);
    struct Form {
        int art;
        std::int64_t x, y, r;
    };
    std::vector<Form> formen;
    for (int i = 0; i < 350; ++i) formen.push_back({i % 3, x(zufall), y(zufall), r(zufall)});
    std::vector<Soll> soll;
    for (const Form& f : formen) {
        if (f.art == 0) soll.push_back(vollerKreis(f.x + f.r, f.y + f.r, f.r));
        if (f.art == 1) soll.push_back(vollerKreis(f.x, f.y, f.r));
        if (f.art == 2) soll.push_back(vollesRechteck(f.x, f.y, f.r, 2 * f.r));
    }
    Pruefstand stand([&](Wirkpult* wp) {
        wp->StoppeZeichnen();
        for (const Form& f : formen) {
            if (f.art == 0) wp->NeuerVollerKreis(f.x, f.y, f.r);
            if (f.art == 1) wp->NeuerVollerMittelkreis(f.x, f.y, f.r);
            if (f.art == 2) wp->NeuesVollesRechteck(f.x, f.y, f.r, 2 * f.r);
        }
        wp->Pause(10);
        wp->StarteZeichnen();
    });
    ASSERT_TRUE(stand.Warte());
    EXPECT_TRUE(zeigt(stand, {})); // nothing shown while drawing is off
    ASSERT_TRUE(stand.Uhr(10));
    EXPECT_TRUE(zeigt(stand, soll));
}

} // namespace
