// Handles of shapes that left the board: after a wipe (or LoescheObjekt) moving or changing one
// still changes it, and the learner is told once per call that nothing of it shows.
#include <gtest/gtest.h>

#include "Mitschrift.hpp"
#include "Pruefbrett.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;

TEST(Griffe, AHandleAfterAWipeChangesItsShapeAndSaysOnceThatNothingShows) {
    mitschrift::Meldungen meldungen;
    const auto brett = pruefbrett::Teile().baue();
    Wirkpult& wp = *brett;
    auto k = wp.NeuerKreis(10, 10, 5);
    auto t = wp.NeuerText(50, 60, "0");
    wp.VerschiebeObjektNach(k, 20, 20); // on the board: nothing to say
    wp.AendereText(t, "1");
    EXPECT_EQ(meldungen.nimm(), mitschrift::Zeilen{});
    wp.Abwischen();
    for (int i = 0; i < 3; ++i) {
        wp.VerschiebeObjektNach(k, 30 + i, 30);
        wp.AendereText(t, std::to_string(i));
    }
    EXPECT_EQ(k->X, 32);
    EXPECT_EQ(t->Text, "2");
    EXPECT_EQ(wp.Mal->Matrix->Punkte, basis.Punkte); // nothing shows
    EXPECT_EQ(
        meldungen.nimm(),
        (mitschrift::Zeilen{"wirkpult: VerschiebeObjektNach: diese Form liegt nicht (mehr) auf dem Brett, etwa nach "
                            "Abwischen oder LoescheObjekt; sie wird geaendert, zu sehen ist sie aber erst wieder nach "
                            "Hinzu.",
                            "wirkpult: AendereText: diese Form liegt nicht (mehr) auf dem Brett, etwa nach Abwischen "
                            "oder LoescheObjekt; sie wird geaendert, zu sehen ist sie aber erst wieder nach Hinzu."}));
    // Put back on the board, it shows where it went.
    wp.Hinzu(k);
    EXPECT_TRUE(wp.Mal->Matrix->Punkte[37][30]); // the top of the circle around (37, 35)
    wp.VerschiebeObjektNach(k, 100, 100);
    EXPECT_EQ(meldungen.nimm(), mitschrift::Zeilen{});
}

} // namespace
