// A teacher's test of a learner's drawing: the routine runs on the bench, and the test compares
// the cells it drew with the picture it should have drawn, before and after a key. A
// difference fails the test with a picture beside its log (vergleich-haus.png: what should be,
// what is, and in grey what differs), and the message says where it lies.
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
    EXPECT_TRUE(stand.Vergleiche(9, 9, // the corner of the text below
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
                                 ".............\n",
                                 "haus"));
    EXPECT_EQ(stand.TextLabel(), "Haus");

    stand.Taste("Space");
    EXPECT_TRUE(stand.Vergleiche(15, 10, // the right half of the roof
                                 "#..#.\n"
                                 ".#.#.\n"
                                 "..##.\n"
                                 "...#.\n",
                                 "schornstein"));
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

// The whole board against the shapes the task asks for, drawn by the test into a matrix of its
// own: nothing missing, nothing more.
TEST(Zeichnung, TheWholeBoardHoldsTheHouseOfTheTask) {
    Matrix erwartet = basis;
    NewLinie(15, 10, 10, 15)->Zeichnen(erwartet);
    NewLinie(15, 10, 20, 15)->Zeichnen(erwartet);
    NewRechteck(10, 15, 10, 6)->Zeichnen(erwartet);
    NewLinie(14, 18, 14, 21)->Zeichnen(erwartet);
    Pruefstand stand(haus);
    EXPECT_TRUE(stand.Vergleiche(erwartet, "ganzes-brett"));
}
