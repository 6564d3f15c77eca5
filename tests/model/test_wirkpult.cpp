// The board object's operations for user routines: forwarding to the surface, its text form,
// and the random whole numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/Attrappen.hpp"
#include "model/Pruefbrett.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minI64 = std::numeric_limits<std::int64_t>::min();

} // namespace

TEST(Wirkpult, OperationsReachTheSurfaceUnchanged) {
    const auto brett = pruefbrett::Teile().baue();
    wirkpult::Wirkpult& wp = *brett;
    auto hoerer = std::make_shared<attrappe::Hoerer>();
    wp.WillTasteninfo(hoerer);
    wp.WillTasteninfo(hoerer);

    // The sides run from 390 to 450 and from 490 to 560, past the last cells 399 and 499. The
    // object must keep these numbers although only the part on the board is drawn.
    wp.NeuesRechteck(390, 490, 60, 70); // mostly off the board
    wp.NeuerKreis(10, 20, 5);
    wp.NeuerText(30, 40, "Hi");
    ASSERT_EQ(wp.Mal->Objekte.size(), 3u);
    auto r = std::dynamic_pointer_cast<wirkpult::Rechteck>(wp.Mal->Objekte[0]);
    auto k = std::dynamic_pointer_cast<wirkpult::Kreis>(wp.Mal->Objekte[1]);
    auto t = std::dynamic_pointer_cast<wirkpult::Text>(wp.Mal->Objekte[2]);
    // A cast to the wrong class gives null, so this checks kind and order before the pointers are
    // used.
    ASSERT_TRUE(r && k && t);
    // Comparing with an object made directly from the same numbers shows that no argument was
    // changed or swapped on the way.
    EXPECT_EQ(r->String(), wirkpult::NewRechteck(390, 490, 60, 70)->String());
    EXPECT_EQ(k->String(), wirkpult::NewKreis(10, 20, 5)->String());
    EXPECT_EQ(t->String(), wirkpult::NewText(30, 40, "Hi")->String());
    EXPECT_TRUE(wp.Mal->Matrix->Punkte[390][490]);
    EXPECT_TRUE(wp.Mal->Matrix->Punkte[399][490]); // top edge, up to the board's end
    EXPECT_TRUE(wp.Mal->Matrix->Punkte[390][499]); // left edge

    wp.Abwischen();
    EXPECT_TRUE(wp.Mal->Objekte.empty());
    EXPECT_FALSE(wp.Mal->Matrix->Punkte[390][490]);
    wp.Mal->taste({"A"}); // the listener, registered twice, survived the wipe
    EXPECT_EQ(hoerer->tasten, (std::vector<std::string>{"A", "A"}));

    EXPECT_EQ(wp.String(), "String WP ");
}

TEST(Zufall, CoversTheRangeFromStartToEndeMinusOne) {
    struct Fall {
        std::int64_t start, ende, kleinster, groesster;
    };
    // ende itself is left out, so {-3, 3} gives the six values -3 to 2; the empty span {5, 5}
    // still gives 5.
    const Fall faelle[] = {
        {0, 14, 0, 13}, {0, 17, 0, 16}, {-7, 0, -7, -1}, {-3, 3, -3, 2}, {3, 4, 3, 3}, {5, 5, 5, 5},
    };
    const auto wp = pruefbrett::Teile().baue();
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.start) + " " + std::to_string(f.ende));
        std::map<std::int64_t, int> gesehen;
        // With at most 17 possible values, 20000 even draws have practically no chance of missing
        // one, so the extremes and the count can be checked exactly. The map is sorted, which
        // makes its first and last keys the extremes.
        for (int n = 0; n < 20000; ++n) ++gesehen[wp->Zufall(f.start, f.ende)];
        EXPECT_EQ(gesehen.begin()->first, f.kleinster);
        EXPECT_EQ(gesehen.rbegin()->first, f.groesster);
        EXPECT_EQ(static_cast<std::int64_t>(gesehen.size()), f.groesster - f.kleinster + 1);
    }
}

TEST(Zufall, DefinedAtTheEndsOfTheRange) {
    const auto wp = pruefbrett::Teile().baue();
    // An empty span gives start; start rounds to 2^63 in single precision and saturates.
    EXPECT_EQ(wp->Zufall(maxI64, maxI64), maxI64);
    // -2^63 is a power of two and exact in single precision, so nothing has to saturate at this
    // end.
    EXPECT_EQ(wp->Zufall(minI64, minI64), minI64);
    // The span of the whole range does not overflow: draws fall on both sides of zero.
    for (auto [start, ende] : {std::pair{minI64, maxI64}, std::pair{maxI64, minI64}}) {
        // Zero counts for neither sign. The second pair has ende below start, and its draws must
        // still fall on both sides.
        int negativ = 0, positiv = 0;
        for (int n = 0; n < 1000; ++n) {
            const std::int64_t z = wp->Zufall(start, ende);
            negativ += z < 0;
            positiv += z > 0;
        }
        EXPECT_GT(negativ, 0);
        EXPECT_GT(positiv, 0);
    }
}

TEST(Zufall, SeedingRepeatsTheDrawsAndFractionsStayBelowOne) {
    std::vector<float> erste, zweite;
    wirkpult::SaeeZufall(42);
    for (int n = 0; n < 1000; ++n) erste.push_back(wirkpult::zufallsBruch());
    // Seeding again must bring back the same sequence, so the floats are compared for exact
    // equality, without a tolerance.
    wirkpult::SaeeZufall(42);
    for (int n = 0; n < 1000; ++n) zweite.push_back(wirkpult::zufallsBruch());
    EXPECT_EQ(erste, zweite);
    for (float f : erste) {
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

TEST(Zufall, SafeFromSeveralThreads) {
    const auto wp = pruefbrett::Teile().baue();
    std::vector<std::thread> faeden;
    // One counter per thread, sized before the threads start: no two threads write the same
    // element, so the counts need no lock and are read only after the joins.
    std::vector<int> ausserhalb(4, 0);
    for (int i = 0; i < 4; ++i)
        faeden.emplace_back([&wp, &ausserhalb, i] {
            for (int n = 0; n < 5000; ++n) {
                const std::int64_t z = wp->Zufall(0, 14);
                ausserhalb[static_cast<std::size_t>(i)] += z < 0 || z > 13;
            }
        });
    for (auto& f : faeden) f.join();
    EXPECT_EQ(ausserhalb, std::vector<int>(4, 0));
}
