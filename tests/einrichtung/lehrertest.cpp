// A teacher's tests of the learner's file beside this one (lehrertest.sh): each assumes the
// program as it starts, with no point scored yet.
#include <wirkpult/Pruefstand.hpp>

#include <gtest/gtest.h>

void lauf(wirkpult::Wirkpult* wp);

TEST(Aufgabe, EinTrefferEinPunkt) {
    wirkpult::Pruefstand stand(lauf);
    EXPECT_EQ(stand.TextLabel(), "Punkte: 0");
    stand.Taste("Space");
    EXPECT_EQ(stand.TextLabel(), "Punkte: 1");
}

TEST(Aufgabe, ZweiTrefferZweiPunkte) {
    wirkpult::Pruefstand stand(lauf);
    EXPECT_EQ(stand.TextLabel(), "Punkte: 0");
    stand.Taste("Space");
    stand.Taste("Space");
    EXPECT_EQ(stand.TextLabel(), "Punkte: 2");
}
