// A teacher's test of the drawing program with the mouse (examples/zeichnen.cpp, built in
// without its main): a stroke drawn with the left button held, nothing drawn while hovering or
// with Shift held, the cell under the pointer in the bottom bar, the right button wiping, and
// the wheel the brush's size, not the zoom.
#include <wirkpult/Pruefstand.hpp>
#include <wirkpult/Wirkpult.hpp>

#include <gtest/gtest.h>

using namespace wirkpult;

void lauf(Wirkpult* wp); // the learner's routine, from zeichnen.cpp

namespace {

// The part of the board the strokes go to, below the routine's own line of text.
std::string feld(Pruefstand& stand) { return stand.AlsText(99, 99, 105, 104); }

const char* const leer = ".......\n"
                         ".......\n"
                         ".......\n"
                         ".......\n"
                         ".......\n"
                         ".......\n";

} // namespace

TEST(Stift, PressMoveAndReleaseDrawTheStrokeAlongThePointersWay) {
    Pruefstand stand(lauf);
    stand.MausDruecken(100, 100);
    stand.MausBewegen(104, 100);
    stand.MausBewegen(104, 103);
    stand.MausLoslassen(104, 103);
    EXPECT_EQ(feld(stand), ".......\n"
                           ".#####.\n"
                           ".....#.\n"
                           ".....#.\n"
                           ".....#.\n"
                           ".......\n");
    EXPECT_EQ(stand.TextLabel(), "x 104  y 103");

    // Hovering only shows the cell; a drag is a stroke as well.
    stand.MausBewegen(100, 103);
    EXPECT_EQ(stand.TextLabel(), "x 100  y 103");
    stand.Ziehen(100, 103, 100, 101);
    EXPECT_EQ(feld(stand), ".......\n"
                           ".#####.\n"
                           ".#...#.\n"
                           ".#...#.\n"
                           ".#...#.\n"
                           ".......\n");
}

TEST(Stift, WithShiftHeldThePenIsLifted) {
    Pruefstand stand(lauf);
    stand.TasteHalten("LeftShift");
    stand.Ziehen(100, 100, 104, 104);
    EXPECT_EQ(feld(stand), leer);
    stand.TasteLoslassen("LeftShift");
    stand.Ziehen(100, 100, 102, 100);
    EXPECT_EQ(feld(stand), ".......\n"
                           ".###...\n"
                           ".......\n"
                           ".......\n"
                           ".......\n"
                           ".......\n");
}

TEST(Stift, TheRightButtonWipesTheBoard) {
    Pruefstand stand(lauf);
    stand.Ziehen(100, 100, 104, 104);
    EXPECT_NE(feld(stand), leer);
    stand.MausDruecken(300, 400, "Rechts");
    stand.MausLoslassen(300, 400, "Rechts");
    EXPECT_EQ(stand.Zellen(), std::vector<Zelle>{});
    // The pen goes on after the wipe.
    stand.Ziehen(100, 100, 100, 101);
    EXPECT_EQ(stand.Zellen(), (std::vector<Zelle>{{100, 100}, {100, 101}}));
}

TEST(Stift, TheWheelMakesTheBrushLargerAndDoesNotZoom) {
    Pruefstand stand(lauf);
    stand.Rad(2, 150, 150);
    EXPECT_FLOAT_EQ(stand.Zoomfaktor(), 1.0f);
    EXPECT_EQ(stand.TextLabel(), "x 150  y 150  Pinsel 2");
    stand.Ziehen(150, 150, 156, 150);
    // A stroke five cells thick, round at its start.
    EXPECT_EQ(stand.AlsText(147, 147, 151, 153), ".....\n"
                                                 "..###\n"
                                                 ".####\n"
                                                 ".####\n"
                                                 ".####\n"
                                                 "..###\n"
                                                 ".....\n");
    stand.Rad(-5, 150, 150);
    EXPECT_EQ(stand.TextLabel(), "x 150  y 150");
}
