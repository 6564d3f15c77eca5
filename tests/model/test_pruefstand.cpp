// The test bench: routines driven by keys, taps and drags through the board's own routing, the
// clock moved by hand, the board and labels read back, standard output caught, and routines
// that are still busy or waiting when the bench ends.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/Bankhilfen.hpp"
#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;
using namespace std::chrono_literals;
using Namen = std::vector<std::string>;

constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minI64 = std::numeric_limits<std::int64_t>::min();

using bankhilfe::hoerer;

// Writes every receiver call down as "an 10,20" (the shape's position) and accepts it.
struct Protokoll : MausInterface {
    Namen anrufe;
    bool MitMausAngeklickt(const std::string&, std::int64_t x, std::int64_t y) override { return merke("an", x, y); }
    bool MitMausLosgelassen(const std::string&, std::int64_t x, std::int64_t y) override { return merke("los", x, y); }
    bool MitMausVerschoben(const std::string&, std::int64_t x, std::int64_t y) override { return merke("ver", x, y); }
    bool merke(const char* was, std::int64_t x, std::int64_t y) {
        anrufe.push_back(std::string(was) + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
};

} // namespace

// ---- keys and the order of things -------------------------------------------------------------

TEST(Pruefstand, KeysReachEveryListenerInOrderOnTheEventThreadAfterTheRoutineRests) {
    Namen gehoert;
    std::thread::id routine, ereignis;
    Pruefstand stand([&](Wirkpult* wp) {
        routine = std::this_thread::get_id();
        wp->Pause(500); // the keys wait until the routine rests, here asleep
        wp->WillTasteninfo(hoerer([&](const std::string& n) {
            ereignis = std::this_thread::get_id();
            gehoert.push_back("1:" + n);
        }));
        wp->WillTasteninfo(hoerer([&, wp](const std::string& n) {
            gehoert.push_back("2:" + n);
            if (n == "D") wp->NeuesRechteck(10, 10, 3, 2);
        }));
    });
    ASSERT_TRUE(stand.Warte());
    EXPECT_FALSE(stand.Fertig()); // asleep in the pause
    stand.Taste("A");             // nobody listens yet
    ASSERT_TRUE(stand.Uhr(500));
    EXPECT_TRUE(stand.Fertig());
    for (const char* n : {"D", "Space", "KP_Enter", "Q"}) stand.Taste(n);
    EXPECT_EQ(stand.AlsText(9, 9, 14, 13), "......\n.####.\n.#..#.\n.####.\n......\n");
    EXPECT_EQ(gehoert, (Namen{"1:D", "2:D", "1:Space", "2:Space", "1:KP_Enter", "2:KP_Enter", "1:Q", "2:Q"}));
    EXPECT_NE(ereignis, routine);
    EXPECT_NE(ereignis, std::this_thread::get_id());
}

TEST(Pruefstand, ZufallsstartRepeatsTheDrawsBeforeTheStartAndReseedsAfterIt) {
    struct Lauf {
        std::vector<std::int64_t> zahlen;
        void operator()(Wirkpult* wp) {
            for (int i = 0; i < 8; ++i) zahlen.push_back(wp->Zufall(0, 1000));
            wp->Pause(1);
            for (int i = 0; i < 8; ++i) zahlen.push_back(wp->Zufall(0, 1000));
        }
    };
    Lauf a, b, c;
    {
        Pruefstand eins(std::ref(a));
        eins.Zufallsstart(42);
        ASSERT_TRUE(eins.Warte());
        eins.Zufallsstart(7); // while the routine sleeps: its next draws follow seed 7
        ASSERT_TRUE(eins.Uhr(1));
    }
    {
        Pruefstand zwei(std::ref(b));
        zwei.Zufallsstart(42);
        ASSERT_TRUE(zwei.Warte());
        zwei.Zufallsstart(7);
        ASSERT_TRUE(zwei.Uhr(1));
    }
    {
        Pruefstand drei(std::ref(c));
        drei.Zufallsstart(7);
        ASSERT_TRUE(drei.Uhr(1));
    }
    ASSERT_EQ(a.zahlen.size(), 16u);
    EXPECT_EQ(a.zahlen, b.zahlen);
    EXPECT_NE(std::vector(a.zahlen.begin(), a.zahlen.begin() + 8), std::vector(c.zahlen.begin(), c.zahlen.begin() + 8));
    // After the reseed the draws start over as those of a routine seeded with 7.
    EXPECT_EQ(std::vector(a.zahlen.begin() + 8, a.zahlen.end()), std::vector(c.zahlen.begin(), c.zahlen.begin() + 8));
}

// ---- the clock -----------------------------------------------------------------------------

TEST(Pruefstand, UhrStepsThroughEveryPauseOfTheRoutineAndOfAListener) {
    Pruefstand stand([](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer([wp](const std::string&) {
            wp->Pause(250); // holds up the keys behind it, as in the window
            wp->NeuerPunkt(0, 20);
        }));
        for (int i = 0; i < 10; ++i) {
            wp->NeuerPunkt(i, 0);
            wp->Pause(100);
        }
        wp->NeuerPunkt(0, 10);
    });
    EXPECT_EQ(stand.AlsText(0, 0, 9, 0), "#.........\n");
    ASSERT_TRUE(stand.Uhr(450));
    EXPECT_EQ(stand.AlsText(0, 0, 9, 0), "#####.....\n");
    stand.Taste("P");
    stand.Taste("P");
    ASSERT_TRUE(stand.Warte()); // the listener sleeps: that is rest too
    ASSERT_TRUE(stand.Uhr(300));
    EXPECT_EQ(stand.AlsText(0, 0, 9, 0), "########..\n");
    EXPECT_EQ(stand.AlsText(0, 20, 0, 20), "#\n"); // the first key's listener is done
    EXPECT_FALSE(stand.Fertig());
    ASSERT_TRUE(stand.Uhr(1000));
    EXPECT_TRUE(stand.Fertig());
    EXPECT_EQ(stand.AlsText(0, 0, 9, 0), "##########\n");
    EXPECT_EQ(stand.AlsText(0, 10, 0, 10), "#\n");
}

TEST(Pruefstand, StopwatchLabelAndReadingsFollowTheClock) {
    std::int64_t gestoppt = -1, gelesen = -1;
    Pruefstand stand([&](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer([&, wp](const std::string& n) {
            if (n == "L") gelesen = wp->LeseUhr();
            if (n == "S") gestoppt = wp->StoppeUhr();
            if (n == "N") {
                wp->StoppeUhr();
                wp->StarteUhr();
            }
        }));
        wp->StarteUhr();
    });
    EXPECT_EQ(stand.ZeitLabel(), "0000");
    struct Fall {
        std::int64_t ms; // since the start; the loop passes every 400 ms from the start on
        const char* label;
    };
    // The comment names the case of its line: laid out by hand.
    // clang-format off
    const Fall faelle[] = {
        {999, "0000"},           {1'000, "0000"},      {1'200, "0001"},
        {61'900, "0061"},        {9'999'900, "9999"},  {10'000'000, "0000"},
        {12'345'200, "2345"},    {1'000'012'345'200, "2345"}, // 31 years on
    };
    // clang-format on
    std::int64_t seit = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.label);
        ASSERT_TRUE(stand.Uhr(f.ms - seit));
        seit = f.ms;
        EXPECT_EQ(stand.ZeitLabel(), f.label);
    }
    stand.Taste("L");
    ASSERT_TRUE(stand.Warte());
    EXPECT_EQ(gelesen, seit);
    stand.Taste("N"); // a restart shows "0000" at once
    EXPECT_EQ(stand.ZeitLabel(), "0000");
    ASSERT_TRUE(stand.Uhr(1'999));
    EXPECT_EQ(stand.ZeitLabel(), "0001");
    stand.Taste("S");
    ASSERT_TRUE(stand.Uhr(5'000));
    EXPECT_EQ(gestoppt, 1'999);
    EXPECT_EQ(stand.ZeitLabel(), "0001"); // stopped: the label keeps its last value
    EXPECT_TRUE(stand.Uhr(maxI64));       // the ends of the range: nothing left to wake
    EXPECT_TRUE(stand.Uhr(minI64));
    EXPECT_TRUE(stand.Uhr(0));
}

// ---- pointer input -------------------------------------------------------------------------

TEST(Pruefstand, ZeigerortMapsBackToTheSameCellAtEveryZoom) {
    const float zooms[] = {0.1f, 0.3f, 0.5f, 1.0f, 1.1f, 2.0f, 2.7f, 29.9f};
    const std::int64_t zellen[] = {-100'000, -400, -2, -1, 0, 1, 2, 199, 399, 499, 500, 100'000, 1 << 22};
    for (float z : zooms)
        for (std::int64_t c : zellen) EXPECT_EQ(zelleBei(Pruefstand::Zeigerort(c, z), z), c) << c << " at zoom " << z;
    // Far out, beyond single precision, and with zooms that are no zoom: defined all the same.
    EXPECT_TRUE(std::isfinite(Pruefstand::Zeigerort(maxI64, 29.9f)));
    EXPECT_LT(Pruefstand::Zeigerort(minI64, 29.9f), 0.0f);
    EXPECT_EQ(Pruefstand::Zeigerort(5, std::numeric_limits<float>::infinity()), std::numeric_limits<float>::max());
    EXPECT_EQ(Pruefstand::Zeigerort(-5, std::numeric_limits<float>::infinity()), -std::numeric_limits<float>::max());
    EXPECT_EQ(Pruefstand::Zeigerort(5, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Pruefstand, TapsAndDragsPlaceShapesOnTheCellsGivenAtAnyZoom) {
    struct Fall {
        const char* zoom;
        float faktor;
    };
    for (const Fall f : {Fall{"1.0", 1.0f}, Fall{"2", 2.0f}, Fall{"0.3", 0.3f}}) {
        SCOPED_TRACE(f.zoom);
        std::shared_ptr<Punkt> p;
        std::shared_ptr<Linie> l;
        std::shared_ptr<Rechteck> r;
        Pruefstand stand([&](Wirkpult* wp) {
            p = wp->NeuerPunktInteraktiv();
            l = wp->NeueLinieInteraktiv();
            r = wp->NeuesRechteckInteraktiv();
        });
        stand.Zoom(f.zoom);
        EXPECT_EQ(stand.Zoomfaktor(), f.faktor);
        stand.Tippen(120, 190);
        stand.Ziehen(30, 40, 60, 47);
        stand.Ziehen(150, 180, 140, 170); // to the upper left: the corners sort themselves
        ASSERT_TRUE(stand.Fertig());
        ASSERT_TRUE(p && l && r);
        EXPECT_EQ(p->X, 120);
        EXPECT_EQ(p->Y, 190);
        EXPECT_EQ(l->String(), "Linie: 30 40 60 47");
        EXPECT_EQ(r->String(), "Rechteck: 140 170 10 10");
        EXPECT_EQ(stand.AlsText(119, 189, 121, 191), "...\n.#.\n...\n");
    }
}

TEST(Pruefstand, DragsAndTapsReachReceiversAsTheWindowDeliversThem) {
    auto protokoll = std::make_shared<Protokoll>();
    std::shared_ptr<Verschiebbar> eintrag;
    Pruefstand stand(
        [&](Wirkpult* wp) { eintrag = wp->NeuesElementHinzu("k", NewRechteck(100, 50, 20, 20), protokoll); });
    ASSERT_TRUE(stand.Warte());
    stand.Ziehen(110, 60, 113, 58); // grabbed 10,10 inside; three steps along the way
    ASSERT_TRUE(stand.Warte());
    EXPECT_EQ(protokoll->anrufe, (Namen{"an 100,50", "ver 100,50", "ver 101,50", "ver 102,49", "los 103,48"}));
    EXPECT_EQ(eintrag->Objekt->GetX(), 103);
    EXPECT_EQ(eintrag->Objekt->GetY(), 48);
    EXPECT_EQ(stand.AlsText(103, 48, 104, 49), "##\n#.\n"); // redrawn where it went
    protokoll->anrufe.clear();
    stand.Tippen(105, 50); // the tap after the release ended the drag: this one is routed
    stand.Tippen(5, 5);    // nothing there
    ASSERT_TRUE(stand.Warte());
    EXPECT_EQ(protokoll->anrufe, (Namen{"an 103,48", "los 103,48"}));

    // Where the window has no board, nothing arrives: a press beyond the board area, or one at
    // the far ends of the range; a drag from the board to there steps at most 1024 times.
    protokoll->anrufe.clear();
    stand.Zoom("2"); // cell 200 lies beyond the area's 400 units now
    stand.Tippen(200, 10);
    stand.Ziehen(200, 10, 104, 50);
    stand.Tippen(maxI64, minI64);
    stand.Ziehen(minI64, 0, 104, 50);
    ASSERT_TRUE(stand.Warte());
    EXPECT_EQ(protokoll->anrufe, Namen{});
    stand.Ziehen(104, 49, maxI64, maxI64);
    ASSERT_TRUE(stand.Warte());
    EXPECT_EQ(protokoll->anrufe.size(), 1u + 1024u + 1u);
    EXPECT_EQ(protokoll->anrufe.front(), "an 103,48");
}

// ---- reading -------------------------------------------------------------------------------

TEST(Pruefstand, AlsTextAndZellenShowTheCellsOfAnyPartOfTheBoard) {
    Pruefstand stand([](Wirkpult* wp) {
        wp->NeuesRechteck(1, 2, 2, 1);
        wp->NeuerPunkt(399, 499);
    });
    const std::string block = "....\n.###\n.###\n";
    EXPECT_EQ(stand.AlsText(0, 1, 3, 3), block);
    EXPECT_EQ(stand.AlsText(3, 3, 0, 1), block);  // corners in any order
    EXPECT_EQ(stand.AlsText(-5, 1, 3, 3), block); // only the part on the board
    EXPECT_EQ(stand.AlsText(398, 498, maxI64, maxI64), "..\n.#\n");
    EXPECT_EQ(stand.AlsText(minI64, minI64, -1, maxI64), "");
    EXPECT_EQ(stand.AlsText(400, 0, 500, 10), "");
    const std::string ganz = stand.AlsText();
    EXPECT_EQ(ganz.size(), 401u * 500u);
    EXPECT_EQ(ganz.substr(401 * 2, 5), ".###.");
    EXPECT_EQ(stand.Zellen(), (std::vector<Zelle>{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {399, 499}}));
    const Matrix m = stand.Brett();
    EXPECT_TRUE(m.Punkte[3][3]);
    EXPECT_FALSE(m.Punkte[4][3]);
    std::ostringstream o;
    o << Zelle{-1, 2};
    EXPECT_EQ(o.str(), "(-1, 2)");
}

TEST(Pruefstand, LabelsAndStandardOutputOfTheRoutine) {
    std::string danach;
    testing::internal::CaptureStdout(); // around the bench: what it caught is passed on
    {
        Pruefstand stand([](Wirkpult* wp) {
            std::printf("eins\n");
            std::cout << "zwei" << std::endl;
            wp->TextZeigen("Hallo");
            wp->StarteUhr();
            wp->StarteUhr();
            std::fputs("ohne Zeilenende", stdout);
        });
        EXPECT_EQ(stand.TextLabel(), "Hallo");
        EXPECT_EQ(stand.ZeitLabel(), "0000");
        EXPECT_EQ(stand.Ausgabe(), "eins\nzwei\nVersuch laufenden Timer zu starten\nohne Zeilenende");
        // A second bench sees only what its own routine wrote, after it began.
        Pruefstand zweiter([](Wirkpult*) { std::printf("drei\n"); });
        EXPECT_EQ(zweiter.Ausgabe(), "drei\n");
        EXPECT_EQ(zweiter.TextLabel(), "Wirkpult");
        EXPECT_TRUE(zweiter.Fertig());
        Pruefstand leer(nullptr); // an empty routine does nothing
        EXPECT_EQ(leer.Ausgabe(), "");
        EXPECT_TRUE(leer.Fertig());
    }
    danach = testing::internal::GetCapturedStdout();
    EXPECT_EQ(danach, "eins\nzwei\nVersuch laufenden Timer zu starten\nohne Zeilenendedrei\n");
}

TEST(Pruefstand, ExceptionsOfTheRoutineAndOfListenersAreReportedNotFatal) {
    Pruefstand stand([](Wirkpult*) { throw std::logic_error("kaputt"); });
    EXPECT_TRUE(stand.Fertig());
    EXPECT_EQ(stand.Ausnahme(), "kaputt");
    Namen gehoert;
    Pruefstand zweiter([&](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer([&](const std::string& n) {
            gehoert.push_back(n);
            if (n == "X") throw std::runtime_error("Taste X");
            if (n == "Y") throw 7;
        }));
    });
    zweiter.Taste("Y");
    zweiter.Taste("X");
    zweiter.Taste("A");                                              // the event thread goes on
    EXPECT_EQ(zweiter.Ausnahmen(), (Namen{"unbekannt", "Taste X"})); // every one, in order
    EXPECT_EQ(zweiter.Ausnahme(), "unbekannt\nTaste X");
    EXPECT_EQ(gehoert, (Namen{"Y", "X", "A"}));
}

// ---- waiting and ending --------------------------------------------------------------------

TEST(Pruefstand, WarteGivesUpAfterItsPatienceOnARoutineThatWaitsItsOwnWay) {
    auto los = std::make_shared<std::atomic<bool>>(false);
    Pruefstand stand([los](Wirkpult* wp) {
        while (!los->load()) std::this_thread::yield(); // no waiting call of the library
        wp->NeuerPunkt(1, 1);
    });
    stand.Geduld(20ms);
    EXPECT_FALSE(stand.Warte());
    EXPECT_FALSE(stand.Uhr(100));
    stand.Geduld(-5ms);
    EXPECT_FALSE(stand.Warte());
    los->store(true);
    stand.Geduld(Pruefstand::grundgeduld);
    EXPECT_TRUE(stand.Warte());
    EXPECT_EQ(stand.Zellen(), (std::vector<Zelle>{{1, 1}}));
}

TEST(Pruefstand, EndingWhileTheRoutineWaitsOrPausesLetsItFinishOrLeavesItSafely) {
    // Each routine marks its end; the bench must end in every case without harm, and lets the
    // finite ones run to their end.
    struct Fall {
        const char* name;
        std::function<void(Wirkpult*)> lauf;
        bool endet;
    };
    const Fall faelle[] = {
        {"a long pause", [](Wirkpult* wp) { wp->Pause(maxI64); }, true},
        {"a point to place", [](Wirkpult* wp) { wp->NeuerPunktInteraktiv(); }, true},
        {"a text to type", [](Wirkpult* wp) { wp->NeuerTextInteraktiv(); }, true},
        {"pausing for ever",
         [](Wirkpult* wp) {
             for (;;) wp->Pause(10);
         },
         false},
        {"placing for ever",
         [](Wirkpult* wp) {
             for (;;) wp->NeuerPunktInteraktiv();
         },
         false},
        {"a running stopwatch", [](Wirkpult* wp) { wp->StarteUhr(); }, true},
        {"a listener that pauses",
         [](Wirkpult* wp) { wp->WillTasteninfo(hoerer([wp](const std::string&) { wp->Pause(maxI64); })); }, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto ende = std::make_shared<std::atomic<bool>>(false);
        {
            Pruefstand stand([ende, lauf = f.lauf](Wirkpult* wp) {
                lauf(wp);
                ende->store(true);
            });
            stand.Taste("A");
            ASSERT_TRUE(stand.Warte());
            ASSERT_TRUE(stand.Uhr(1000));
        }
        EXPECT_EQ(ende->load(), f.endet);
    }
    Pruefstand nieGestartet([](Wirkpult*) { FAIL() << "never started"; });
}
