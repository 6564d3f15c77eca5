// What a game loop that polls at its own pace asks: presses it cannot miss (TasteGetippt,
// MausGeklickt), the wheel for its own use (EigenesRad), and key names as a learner writes
// them. Driven on the test bench, as a teacher's test would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Mitschrift.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;
using mitschrift::Zeilen;

struct Rad : ZeigerInterface, mitschrift::Mitschrift {
    void RadGedreht(std::int64_t n, std::int64_t x, std::int64_t y) override {
        schreibe("rad " + std::to_string(n) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// A tick of 100 ms: quick taps between two ticks are all seen, TasteGehalten sees none of them.
TEST(Abfragen, QuickTapsAndClicksBetweenTwoTicksAreNotMissed) {
    std::vector<std::string> gesehen;
    Pruefstand stand([&gesehen](Wirkpult* wp) {
        for (int runde = 0; runde < 3; ++runde) {
            wp->Pause(100);
            std::string s = std::to_string(runde) + ":";
            if (wp->TasteGehalten("A")) s += " gehalten";
            if (wp->TasteGetippt("A")) s += " A";
            if (wp->TasteGetippt("A")) s += " nochmal"; // once per press, however often asked
            while (const Klick k = wp->MausGeklickt())
                s += " " + k.Knopf + "@" + std::to_string(k.X) + "," + std::to_string(k.Y);
            gesehen.push_back(s);
        }
    });
    stand.Taste("A");
    stand.Taste("A"); // two taps before a question: it went down, once
    stand.Tippen(10, 20);
    stand.MausDruecken(30, 40, "Rechts");
    stand.MausLoslassen(30, 40, "Rechts");
    ASSERT_TRUE(stand.Uhr(100));
    ASSERT_TRUE(stand.Uhr(100)); // nothing between these two ticks
    stand.TasteHalten("A");
    ASSERT_TRUE(stand.Uhr(100));
    stand.TasteLoslassen("A");
    EXPECT_TRUE(stand.Fertig());
    EXPECT_EQ(gesehen, (std::vector<std::string>{"0: A Links@10,20 Rechts@30,40", "1:", "2: gehalten A"}));
}

TEST(Abfragen, TheClicksKeptAreTheLastSixtyFour) {
    std::vector<std::int64_t> xe;
    Pruefstand stand([&xe](Wirkpult* wp) {
        wp->Pause(10);
        while (const Klick k = wp->MausGeklickt()) xe.push_back(k.X);
    });
    for (int i = 0; i < 70; ++i) stand.Tippen(i, 5);
    ASSERT_TRUE(stand.Uhr(10));
    ASSERT_EQ(xe.size(), 64u);
    EXPECT_EQ(xe.front(), 6);
    EXPECT_EQ(xe.back(), 69);
}

// The routine that takes the wheel hears every notch, and the board no longer zooms; without
// that the wheel zooms as it always has, a notch a step.
TEST(Abfragen, AProgramThatTakesTheWheelHearsItAndTheBoardNoLongerZooms) {
    for (const bool eigenes : {true, false}) {
        auto rad = std::make_shared<Rad>();
        Pruefstand stand([rad, eigenes](Wirkpult* wp) {
            wp->WillMausinfo(rad);
            if (eigenes) wp->EigenesRad();
        });
        stand.Rad(3, 100, 200);
        stand.Warte();
        EXPECT_FLOAT_EQ(stand.Zoomfaktor(), eigenes ? 1.0f : 0.7f) << eigenes;
        EXPECT_EQ(rad->nimm().size(), 3u) << eigenes;
        // Typing a zoom still zooms.
        stand.Zoom("2");
        EXPECT_FLOAT_EQ(stand.Zoomfaktor(), 2.0f) << eigenes;
    }
}

TEST(Abfragen, KeyNamesAsALearnerWritesThem) {
    mitschrift::Meldungen meldungen;
    std::vector<std::string> antworten;
    Pruefstand stand([&antworten](Wirkpult* wp) {
        wp->Pause(10);
        for (const char* n : {"w", "W", "space", "Leertaste", "Leertaste", "Space"})
            antworten.push_back(std::string(n) + (wp->TasteGehalten(n) ? "+" : "-"));
        antworten.push_back(std::string("a") + (wp->TasteGetippt("a") ? "+" : "-"));
        antworten.push_back(std::string("Leer") + (wp->TasteGetippt("Leer") ? "+" : "-"));
    });
    stand.TasteHalten("W");
    stand.TasteHalten("Space");
    stand.Taste("A");
    ASSERT_TRUE(stand.Uhr(10));
    EXPECT_EQ(antworten,
              (std::vector<std::string>{"w+", "W+", "space-", "Leertaste-", "Leertaste-", "Space+", "a+", "Leer-"}));
    // One message for each unknown name, with the nearest real ones.
    const Zeilen m = meldungen.zeilen();
    ASSERT_EQ(m.size(), 3u) << ::testing::PrintToString(m);
    EXPECT_EQ(m[0],
              "wirkpult: TasteGehalten(\"space\"): diesen Tastennamen gibt das Fenster nie, die Antwort ist immer "
              "false; gemeint ist wohl \"Space\"");
    EXPECT_NE(m[1].find("TasteGehalten(\"Leertaste\")"), std::string::npos) << m[1];
    EXPECT_NE(m[1].find("\"Space\""), std::string::npos) << m[1];
    EXPECT_NE(m[2].find("TasteGetippt(\"Leer\")"), std::string::npos) << m[2];
}

// A teacher's second bench, made without Zufallsstart to build the expected picture, leaves the
// numbers of the seeded bench alone.
TEST(Abfragen, ABenchWithoutZufallsstartLeavesTheNumbersOfASeededBenchAlone) {
    struct Wuerfel : TastaturInterface {
        Wirkpult* wp;
        std::vector<std::int64_t>* zahlen;
        void TasteGedrueckt(const std::string&) override { zahlen->push_back(wp->Zufall(0, 1'000'000)); }
    };
    const auto bank = [](std::vector<std::int64_t>& zahlen) {
        return [&zahlen](Wirkpult* wp) {
            auto w = std::make_shared<Wuerfel>();
            w->wp = wp;
            w->zahlen = &zahlen;
            wp->WillTasteninfo(w);
        };
    };
    std::vector<std::int64_t> allein, gestoert, zweite;
    {
        Pruefstand stand(bank(allein));
        stand.Zufallsstart(42);
        for (int i = 0; i < 5; ++i) stand.Taste("Z");
        stand.Warte();
    }
    {
        Pruefstand stand(bank(gestoert));
        stand.Zufallsstart(42);
        for (int i = 0; i < 2; ++i) stand.Taste("Z");
        Pruefstand soll(bank(zweite)); // no seed of its own
        soll.Start();
        soll.Warte();
        for (int i = 0; i < 3; ++i) stand.Taste("Z");
        stand.Warte();
    }
    EXPECT_EQ(gestoert, allein);
}

} // namespace
