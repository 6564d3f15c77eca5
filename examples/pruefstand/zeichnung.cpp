// A teacher's test of a learner's drawing: the routine runs on the bench, and the test compares
// the cells it drew with the picture it should have drawn, before and after a key.
#include <wirkpult/Pruefstand.hpp>
#include <wirkpult/Wirkpult.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace wirkpult;

namespace {

// The learner's work: a small house; Space puts a chimney on the roof.
struct Schornstein : TastaturInterface {
    Wirkpult* wp;
    explicit Schornstein(Wirkpult* w) : wp(w) {}
    void TasteGedrueckt(const std::string& name) override {
        if (name == "Space") wp->NeueLinie(18, 10, 18, 12);
    }
};

void haus(Wirkpult* wp) {
    wp->NeueLinie(15, 10, 10, 15); // the roof
    wp->NeueLinie(15, 10, 20, 15);
    wp->NeuesRechteck(10, 15, 10, 6); // the walls
    wp->NeueLinie(14, 18, 14, 21);    // the door
    wp->WillTasteninfo(std::make_shared<Schornstein>(wp));
    wp->TextZeigen("Haus");
}

} // namespace

TEST(Zeichnung, TheHouseStandsWhereItShould) {
    Pruefstand stand(haus);
    EXPECT_EQ(stand.AlsText(9, 9, 21, 22),
              ".............\n"
              "......#......\n"
              ".....#.#.....\n"
              "....#...#....\n"
              "...#.....#...\n"
              "..#.......#..\n"
              ".###########.\n"
              ".#.........#.\n"
              ".#.........#.\n"
              ".#...#.....#.\n"
              ".#...#.....#.\n"
              ".#...#.....#.\n"
              ".###########.\n"
              ".............\n");
    EXPECT_EQ(stand.TextLabel(), "Haus");

    stand.Taste("Space");
    EXPECT_EQ(stand.AlsText(15, 10, 19, 13), // the right half of the roof
              "#..#.\n"
              ".#.#.\n"
              "..##.\n"
              "...#.\n");
    // The picture to look at, for the learner: one pixel per cell.
    EXPECT_TRUE(stand.SpeichereBild(testing::TempDir() + "haus.png"));
}

TEST(Zeichnung, NothingElseIsDrawn) {
    Pruefstand stand(haus);
    for (const Zelle& z : stand.Zellen()) {
        EXPECT_GE(z.X, 10) << z;
        EXPECT_LE(z.X, 20) << z;
        EXPECT_GE(z.Y, 10) << z;
        EXPECT_LE(z.Y, 21) << z;
    }
}
