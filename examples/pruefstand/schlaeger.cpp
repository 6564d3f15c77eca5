// A teacher's test of the two-player game (examples/zweispieler.cpp, built in without its
// main): two keys held together move both paddles round after round of the game's pause, and
// a key let go stops its paddle only.
#include <wirkpult/Pruefstand.hpp>
#include <wirkpult/Wirkpult.hpp>

#include <gtest/gtest.h>

#include <cstdint>

using namespace wirkpult;

void lauf(Wirkpult* wp); // the learner's routine, from zweispieler.cpp

namespace {

// The top of the paddle whose left edge runs down column x: its highest cell below the
// routine's line of text (-1: none).
std::int64_t oben(Pruefstand& stand, std::int64_t x) {
    for (const Zelle& z : stand.Zellen())
        if (z.X == x && z.Y >= 30) return z.Y;
    return -1;
}

constexpr std::int64_t links = 20, rechts = 372;

} // namespace

TEST(Schlaeger, HeldKeysMoveBothPaddlesAndALetGoKeyStopsOnlyItsOwn) {
    Pruefstand stand(lauf);
    ASSERT_EQ(oben(stand, links), 200);
    ASSERT_EQ(oben(stand, rechts), 200);

    stand.TasteHalten("W");
    stand.TasteHalten("Up");
    ASSERT_TRUE(stand.Uhr(100)); // five rounds of 20 ms, 6 cells each
    EXPECT_EQ(oben(stand, links), 170);
    EXPECT_EQ(oben(stand, rechts), 170);

    stand.TasteLoslassen("W");
    ASSERT_TRUE(stand.Uhr(100));
    EXPECT_EQ(oben(stand, links), 170);
    EXPECT_EQ(oben(stand, rechts), 140);

    // Held on, the right paddle stops at the top; a tap of S is over before the next round.
    ASSERT_TRUE(stand.Uhr(1000));
    EXPECT_EQ(oben(stand, rechts), 30);
    stand.Taste("S");
    ASSERT_TRUE(stand.Uhr(100));
    EXPECT_EQ(oben(stand, links), 170);
    stand.TasteLoslassen("Up");
    stand.TasteHalten("Down");
    ASSERT_TRUE(stand.Uhr(40));
    EXPECT_EQ(oben(stand, rechts), 42);
}
