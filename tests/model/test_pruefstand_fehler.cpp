// The test bench under learners' mistakes: threads of the routine's own that outlive the bench,
// routines that pause or place for ever at the end, a shape whose drawing never ends, key
// names the window never gives, and exceptions from everywhere.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/Bankhilfen.hpp"
#include "wirkpult/pruefstand/Bankuhr.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Tastenverzeichnis.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;
using namespace std::chrono_literals;
using Namen = std::vector<std::string>;

constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();

using bankhilfe::hoerer;

} // namespace

// ---- threads of the routine's own ---------------------------------------------------------

TEST(PruefstandFehler, AThreadOfTheRoutinesOwnThatMayStillRunKeepsTheBoardAndSleepsOnAtTheEnd) {
    // The surface tells whether the board object was freed: it goes with it, but for a board
    // kept until the process ends.
    struct Fall {
        const char* name;
        std::function<void(Wirkpult*, std::shared_ptr<std::atomic<int>>)> lauf;
        bool behalten;
    };
    const Fall faelle[] = {
        {"a thread that pauses and draws for ever",
         [](Wirkpult* wp, std::shared_ptr<std::atomic<int>> runden) {
             std::thread([wp, runden] {
                 for (;;) {
                     wp->Pause(10);
                     // Late, as a thread woken at the end would come back to a board just freed.
                     if (runden->load() >= 5) std::this_thread::sleep_for(20ms);
                     wp->NeuerPunkt(runden->fetch_add(1), 0);
                 }
             }).detach();
         },
         true},
        {"a thread that paused and ended",
         [](Wirkpult* wp, std::shared_ptr<std::atomic<int>> runden) {
             std::thread([wp, runden] {
                 for (int i = 0; i < 5; ++i) {
                     wp->Pause(10);
                     wp->NeuerPunkt(runden->fetch_add(1), 0);
                 }
             }).detach();
         },
         false},
        {"a stopwatch's display loop",
         [](Wirkpult* wp, std::shared_ptr<std::atomic<int>> runden) {
             wp->StarteUhr();
             runden->store(5);
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto runden = std::make_shared<std::atomic<int>>(0);
        std::weak_ptr<Malflaeche> mal;
        {
            Pruefstand stand([&f, runden](Wirkpult* wp) { f.lauf(wp, runden); });
            mal = stand.Pult()->Mal;
            // A step of the clock before the thread's first pause passes it by; from then on
            // each one wakes it once. (The minute only keeps a broken bench from hanging.)
            const auto notfrist = std::chrono::steady_clock::now() + 60s;
            while (runden->load() < 5 && std::chrono::steady_clock::now() < notfrist) {
                ASSERT_TRUE(stand.Uhr(10));
                std::this_thread::yield();
            }
            ASSERT_EQ(runden->load(), 5);
        }
        EXPECT_EQ(!mal.expired(), f.behalten);
        EXPECT_EQ(runden->load(), 5); // the end woke nobody who would draw again
    }
}

// ---- routines that go on at the end -------------------------------------------------------

TEST(PruefstandFehler, ARoutineThatPausesOrPlacesForEverIsLeftWaitingAfterAFewRoundsAtTheEnd) {
    // Counted, not timed: a few dozen rounds after the bench began to end, not the thousands
    // a loop spins until the bench stops waiting for it.
    constexpr int hoechstens = Uhrwerk::abschiedsPausen + 1;
    struct Fall {
        const char* name;
        std::function<void(Wirkpult*, std::atomic<int>&)> lauf;
        bool endet;
    };
    const Fall faelle[] = {
        {"pausing for ever",
         [](Wirkpult* wp, std::atomic<int>& n) {
             for (;; ++n) wp->Pause(10);
         },
         false},
        {"a listener pausing for ever",
         [](Wirkpult* wp, std::atomic<int>& n) {
             wp->WillTasteninfo(hoerer([wp, &n](const std::string&) {
                 for (;; ++n) wp->Pause(10);
             }));
         },
         true},
        {"placing for ever",
         [](Wirkpult* wp, std::atomic<int>& n) {
             for (;; ++n) wp->NeuerPunktInteraktiv();
         },
         false},
        {"a few long pauses, then the end",
         [](Wirkpult* wp, std::atomic<int>& n) {
             for (int i = 0; i < 3; ++i, ++n) wp->Pause(maxI64);
         },
         true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto runden = std::make_shared<std::atomic<int>>(0);
        auto ende = std::make_shared<std::atomic<bool>>(false);
        int vorher = 0;
        {
            Pruefstand stand([&f, runden, ende](Wirkpult* wp) {
                f.lauf(wp, *runden);
                ende->store(true);
            });
            stand.Taste("A");
            ASSERT_TRUE(stand.Uhr(100));
            vorher = runden->load();
        }
        EXPECT_LE(runden->load() - vorher, hoechstens);
        EXPECT_EQ(ende->load(), f.endet);
    }
}

// ---- patience -----------------------------------------------------------------------------

namespace {

// A point whose drawing goes on until the test lets it end; after a minute it ends anyway,
// so that a bench that waits with it fails the test rather than hanging it.
struct EndlosPunkt : Punkt {
    struct Steuerung {
        std::atomic<bool> begonnen{false};
        std::atomic<bool> frei{false};
    };
    std::shared_ptr<Steuerung> s;
    EndlosPunkt(std::int64_t x, std::int64_t y, std::shared_ptr<Steuerung> st) : Punkt(x, y), s(std::move(st)) {}
    void Zeichnen(Matrix& m) const override {
        s->begonnen.store(true);
        const auto notfrist = std::chrono::steady_clock::now() + 60s;
        while (!s->frei.load() && std::chrono::steady_clock::now() < notfrist) std::this_thread::yield();
        Punkt::Zeichnen(m);
    }
};

} // namespace

TEST_F(PruefstandMeldungen, ReadingsGiveUpAfterThePatienceWhileAShapeHoldsTheSurfaceForEver) {
    auto form = std::make_shared<EndlosPunkt::Steuerung>();
    Pruefstand stand([form](Wirkpult* wp) {
        wp->NeuerPunkt(1, 1);
        wp->Hinzu(std::make_shared<EndlosPunkt>(5, 5, form)); // draws under the surface's lock
    });
    stand.Geduld(30ms);
    EXPECT_FALSE(stand.Warte());
    while (!form->begonnen.load()) std::this_thread::yield();
    // Each reading answers within the patience, with an empty board.
    EXPECT_EQ(stand.Zellen(), std::vector<Zelle>{});
    EXPECT_EQ(stand.AlsText(0, 0, 1, 1), "..\n..\n");
    EXPECT_FALSE(stand.Brett().Punkte[1][1]);
    const auto marke = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto pfad = std::filesystem::temp_directory_path() / ("wirkpult-belegt-" + std::to_string(marke));
    EXPECT_FALSE(stand.SpeichereBild(pfad.string()));
    EXPECT_FALSE(std::filesystem::exists(pfad));
    std::filesystem::remove(pfad);
    EXPECT_EQ(stand.ZeitLabel(), "0000");        // what needs no surface still reads
    EXPECT_EQ(mit("nicht zur Ruhe").size(), 1u); // once per kind
    EXPECT_EQ(mit("belegt"),
              Namen{"wirkpult: Pruefstand::Zellen(): das Brett blieb 30 ms (Geduld) lang belegt, wohl von einer "
                    "Form, deren Zeichnen nicht endet; gelesen wird ein leeres Brett."});

    form->frei.store(true);
    stand.Geduld(Pruefstand::grundgeduld);
    EXPECT_TRUE(stand.Warte());
    EXPECT_EQ(stand.Zellen(), (std::vector<Zelle>{{1, 1}, {5, 5}}));
}

TEST_F(PruefstandMeldungen, WarteSaysWhoKeepsTheBoardFromRestingAndForHowLongItWaited) {
    struct Fall {
        const char* name;
        bool imHoerer;
        const char* wer;
    };
    for (const Fall f : {Fall{"the routine", false, "die Routine"}, Fall{"a listener", true, "ein Tastenhoerer"}}) {
        SCOPED_TRACE(f.name);
        SetUp(); // every kind of message once more, and none caught yet
        auto los = std::make_shared<std::atomic<bool>>(false);
        const auto warte = [los] {
            while (!los->load()) std::this_thread::yield(); // no waiting call of the library
        };
        Pruefstand stand([f, warte](Wirkpult* wp) {
            if (f.imHoerer)
                wp->WillTasteninfo(hoerer([warte](const std::string&) { warte(); }));
            else
                warte();
        });
        if (f.imHoerer) {
            ASSERT_TRUE(stand.Warte());
            stand.Taste("A");
        }
        stand.Geduld(0ms); // not waiting at all is asked for: no message
        EXPECT_FALSE(stand.Warte());
        EXPECT_EQ(mit("nicht zur Ruhe"), Namen{});
        stand.Geduld(20ms);
        EXPECT_FALSE(stand.Warte());
        const Namen meldungen = mit("nicht zur Ruhe");
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_NE(meldungen[0].find("in 20 ms (Geduld) nicht zur Ruhe: " + std::string(f.wer)), std::string::npos)
            << meldungen[0];
        EXPECT_NE(meldungen[0].find("ohne Pause"), std::string::npos);
        los->store(true);
        stand.Geduld(Pruefstand::grundgeduld);
        EXPECT_TRUE(stand.Warte());
    }
}

// ---- key names ----------------------------------------------------------------------------

TEST(PruefstandFehler, TasteRefusesNamesTheWindowNeverGivesAndNamesTheNearestRealOnes) {
    Namen gehoert;
    Pruefstand stand(
        [&](Wirkpult* wp) { wp->WillTasteninfo(hoerer([&](const std::string& n) { gehoert.push_back(n); })); });
    struct Fall {
        const char* name;
        const char* gemeint;
    };
    const Fall faelle[] = {
        {"Leertaste", "\"Space\""},
        {"space", "\"Space\""},
        {" ", "\"Space\""},
        {"Enter", "\"Return\""},
        {"Eingabe", "\"Return\""},
        {"Retrun", "\"Return\""},
        {"a", "\"A\""},
        {"Entf", "\"Delete\""},
        {"Einfg", "\"Insert\""},
        {"Ruecktaste", "\"BackSpace\""},
        {"Esc", "\"Escape\""},
        {"Pos1", "\"Home\""},
        {"Ende", "\"End\""},
        {"Bild auf", "\"Prior\""},
        {"BildAb", "\"Next\""},
        {"Umschalt", "\"LeftShift\""},
        {"shift", "\"LeftShift\""},
        {"Strg", "\"LeftControl\""},
        {"Ctrl", "\"LeftControl\""},
        {"Alt", "\"LeftAlt\""},
        {"Hoch", "\"Up\""},
        {"unten", "\"Down\""},
        {"Links", "\"Left\""},
        {"Rechts", "\"Right\""},
        {"F13", "\"F1\", \"F3\" oder \"F10\""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        try {
            stand.Taste(f.name);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), std::string("Pruefstand::Taste(\"") + f.name +
                                    "\"): diesen Tastennamen gibt das Fenster nie; gemeint ist wohl " + f.gemeint);
        }
    }
    EXPECT_TRUE(gehoert.empty());
    // Every name the window gives goes through, in order.
    for (const std::string& n : tastenverzeichnis::alle()) stand.Taste(n);
    ASSERT_TRUE(stand.Warte());
    EXPECT_EQ(gehoert, tastenverzeichnis::alle());
}

// ---- exceptions ---------------------------------------------------------------------------

TEST(PruefstandFehler, AusnahmenListsEveryExceptionInTheOrderItCameFromTheRoutineAndTheInput) {
    // A shape whose hit test throws, tapped on the board.
    struct Falle : Punkt {
        using Punkt::Punkt;
        bool IstEnthalten(std::int64_t, std::int64_t) const override { throw std::runtime_error("Form"); }
    };
    Pruefstand stand([](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer([](const std::string&) { throw std::runtime_error("Hoerer"); }));
        wp->NeuesElementHinzu("falle", std::make_shared<Falle>(10, 10));
        wp->Pause(100);
        throw std::logic_error("Routine");
    });
    EXPECT_EQ(stand.Ausnahmen(), Namen{});
    EXPECT_EQ(stand.Ausnahme(), "");
    stand.Taste("X");
    stand.Tippen(10, 10);
    ASSERT_TRUE(stand.Uhr(100));
    EXPECT_TRUE(stand.Fertig());
    EXPECT_EQ(stand.Ausnahmen(), (Namen{"Hoerer", "Form", "Routine"}));
    EXPECT_EQ(stand.Ausnahme(), "Hoerer\nForm\nRoutine");
}

// A learner's exception class whose what() gives nullptr is told like any other, with a
// stand-in for its text, wherever it is thrown.
TEST(PruefstandFehler, AnExceptionWithoutATextIsToldWithAStandIn) {
    struct Stumm : std::exception {
        const char* what() const noexcept override { return nullptr; }
    };
    Pruefstand stand([](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer([](const std::string&) { throw Stumm(); }));
        wp->Pause(100);
        throw Stumm();
    });
    stand.Taste("X");
    ASSERT_TRUE(stand.Uhr(100));
    EXPECT_EQ(stand.Ausnahmen(), (Namen{"(ohne Text: what() gab nullptr)", "(ohne Text: what() gab nullptr)"}));
    EXPECT_EQ(stand.TextLabel(), "Ausnahme in TasteGedrueckt: (ohne Text: what() gab nullptr)");
}
