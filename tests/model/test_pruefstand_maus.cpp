// The bench's pointer and keys from call to call: hovering, presses, movements and releases of
// the three buttons where the window's board would hear them, the wheel and its zoom steps,
// held keys and their releases, what the window never gives, and the far ends of the cells and
// of the zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Zeigermitschrift.hpp"
#include "wirkpult/Linie.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;
using mitschrift::Zeilen;

constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minI64 = std::numeric_limits<std::int64_t>::min();

using mitschrift::zelle;

// A bench whose routine registers the record for the pointer and the keys and returns.
struct Bank {
    // Declared before the bench so that it outlives it: members are destroyed in reverse order,
    // and the routine's listeners write into this record while the bench lives.
    mitschrift::Mitschrift m;
    // The routine captures this, so a Bank has to stay where it was built; the tests make one in
    // place and never copy or move it.
    Pruefstand stand{[this](Wirkpult* wp) { mitschrift::hoereZu(wp, m); }};
    // Waits before it reads, because the record belongs to the event thread until the board rests.
    // A wait that fails is reported, but the record is returned all the same.
    Zeilen gehoert() {
        EXPECT_TRUE(stand.Warte());
        return m.zeilen();
    }
};

} // namespace

// ---- the pointer ----------------------------------------------------------------------------

TEST(PruefstandMaus, ThePointerReachesTheBoardWhereTheWindowsBoardWouldHearIt) {
    // One case: what is done to a fresh bench, the lines the listeners must have recorded, and the
    // zoom left behind. Only the wheel cases need to give a zoom.
    struct Fall {
        const char* was;
        std::function<void(Pruefstand&)> tue;
        Zeilen gehoert;
        float zoom = 1.0f;
    };
    const Fall faelle[] = {
        {"hovering reaches the board only over it",
         [](Pruefstand& s) {
             // The board has cells 0 to 399 across and 0 to 499 down. The three silent movements
             // each miss it by a single cell; the last one lies in its far corner.
             s.MausBewegen(10, 10);
             s.MausBewegen(-1, 10);
             s.MausBewegen(400, 10);
             s.MausBewegen(0, 500);
             s.MausBewegen(399, 499);
         },
         {"bewegt 10,10", "bewegt 399,499"}},
        {"a press or release on another cell moves the pointer there first",
         [](Pruefstand& s) {
             // Without any hovering before it, the press brings its own movement to 10,10. The one
             // to 12,10 still says "unten" because the button comes up only after it.
             s.MausDruecken(10, 10);
             s.MausLoslassen(12, 10);
         },
         {"bewegt 10,10", "druck Links 10,10 unten", "bewegt 12,10 unten", "los Links 12,10"}},
        {"a movement to the pointer's own cell is one within it",
         [](Pruefstand& s) {
             // Movements to the same cell are not swallowed, but a press or release there adds
             // none of its own.
             s.MausBewegen(5, 5);
             s.MausBewegen(5, 5);
             s.MausDruecken(5, 5);
             s.MausBewegen(5, 5);
             s.MausLoslassen(5, 5);
         },
         {"bewegt 5,5", "bewegt 5,5", "druck Links 5,5 unten", "bewegt 5,5 unten", "los Links 5,5"}},
        {"the board keeps the pointer, anywhere, until the last button is up",
         [](Pruefstand& s) {
             // "unten" tells whether a button is still down after the event: releasing Rechts
             // keeps it because Mitte is held, releasing Mitte drops it. The movement to -70 is
             // then plain hovering off the board and unheard.
             s.MausDruecken(1, 1, "Rechts");
             s.MausBewegen(-50, 600);
             s.MausDruecken(-50, 600, "Mitte");
             s.MausLoslassen(-50, 600, "Rechts");
             s.MausBewegen(-60, 600);
             s.MausLoslassen(-60, 600, "Mitte");
             s.MausBewegen(-70, 600);
         },
         {"bewegt 1,1", "druck Rechts 1,1 unten", "bewegt -50,600 unten", "druck Mitte -50,600 unten",
          "los Rechts -50,600 unten", "bewegt -60,600 unten", "los Mitte -60,600"}},
        {"a first press beside the board reaches nothing until every button is up",
         [](Pruefstand& s) {
             // Where the first button went down decides for the whole gesture. Even the Rechts
             // press on cell 5,5 is lost, since Links is still down from outside; only after Links
             // is up does hovering count again.
             s.MausDruecken(-1, 5);
             s.MausBewegen(5, 5);
             s.MausDruecken(5, 5, "Rechts");
             s.MausLoslassen(5, 5, "Rechts");
             s.MausLoslassen(6, 5);
             s.MausBewegen(7, 5);
         },
         {"bewegt 7,5"}},
        {"taps and drags tell the pointer's listeners too",
         [](Pruefstand& s) {
             // The tap leaves the pointer on 3,3, so the drag's press needs no movement first. The
             // drag then moves cell by cell, beginning with its own start cell: 3, 4, 5.
             s.Tippen(3, 3);
             s.Ziehen(3, 3, 5, 3);
         },
         {"bewegt 3,3", "druck Links 3,3 unten", "los Links 3,3", "druck Links 3,3 unten", "bewegt 3,3 unten",
          "bewegt 4,3 unten", "bewegt 5,3 unten", "los Links 5,3"}},
        {"each notch is heard over the cell under the pointer, then steps the zoom",
         [](Pruefstand& s) { s.Rad(2, 10, 20); },
         {"bewegt 10,20", "rad 1 10,20", "rad 1 11,22"},
         0.8f},
        {"turned towards the user the wheel zooms in",
         [](Pruefstand& s) { s.Rad(-2, 10, 20); },
         {"bewegt 10,20", "rad -1 10,20", "rad -1 9,18"},
         1.2f},
        {"a wheel beside the board, and no notch, reach nothing",
         [](Pruefstand& s) {
             // Three notches off the board leave the zoom at 1, and zero notches over the board do
             // not even move the pointer there.
             s.Rad(3, -1, 5);
             s.Rad(0, 50, 50);
         },
         {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // A bench for each case, so no pointer position, held button or zoom is carried into the
        // next.
        Bank b;
        f.tue(b.stand);
        EXPECT_EQ(b.gehoert(), f.gehoert);
        // Each notch changes the zoom by 0.1: 1 to 0.9 to 0.8 away from the user, 1 to 1.1 to 1.2
        // towards. The pointer stays put in the window, so its cell changes: 10,20 becomes 11,22
        // at 0.9 (10 / 0.9 = 11.1, 20 / 0.9 = 22.2) and 9,18 at 1.1.
        EXPECT_FLOAT_EQ(b.stand.Zoomfaktor(), f.zoom);
        EXPECT_FALSE(b.stand.Pult()->MausGedrueckt());
    }
}

TEST(PruefstandMaus, APlacingStartsWhereTheButtonWentDown) {
    // Both results live outside the block below, because the routine still writes punkt while the
    // bench is being destroyed.
    std::shared_ptr<Linie> linie;
    bool punkt = false;
    {
        Pruefstand stand([&](Wirkpult* wp) {
            // The two placings follow each other: the first press, movement and release serve the
            // line, and only then does the routine ask for the point.
            linie = wp->NeueLinieInteraktiv();
            punkt = wp->NeuerPunktInteraktiv() != nullptr;
        });
        // The first movement lies far from the press: the line starts at the press all the same.
        stand.MausDruecken(10, 10);
        stand.MausBewegen(30, 20);
        stand.MausLoslassen(30, 20);
        ASSERT_TRUE(stand.Warte());
        ASSERT_TRUE(linie);
        EXPECT_EQ(linie->String(), "Linie: 10 10 30 20");
        // A button left down at the end is let go, and so the point placed.
        stand.MausDruecken(7, 7);
    }
    // Meaningful only after the block has closed: the bench's end releases the button, which lets
    // the routine come back with the point.
    EXPECT_TRUE(punkt);
}

// ---- keys -----------------------------------------------------------------------------------

TEST(PruefstandMaus, HeldKeysStayDownFromCallToCallAndComeUpOnce) {
    // Beside the record a listener that hears no releases.
    struct Nurdruck : TastaturInterface {
        Zeilen z;
        // Only the press is overridden, so z must hold presses and repetitions but no trace of a
        // release.
        void TasteGedrueckt(const std::string& n) override { z.push_back(n); }
    };
    mitschrift::Mitschrift m;
    auto nur = std::make_shared<Nurdruck>();
    Pruefstand stand([&](Wirkpult* wp) {
        mitschrift::hoereZu(wp, m);
        wp->WillTasteninfo(nur);
    });
    // Waits first, so that the answer reflects all the key calls made so far.
    const auto gehalten = [&](const char* n) {
        EXPECT_TRUE(stand.Warte());
        return stand.Pult()->TasteGehalten(n);
    };
    stand.Taste("A"); // held while it is heard, up right after
    EXPECT_FALSE(gehalten("A"));
    stand.TasteHalten("W");
    stand.TasteHalten("Up");
    stand.TasteHalten("W"); // a repetition: heard again, still held, to be released once
    EXPECT_TRUE(gehalten("W"));
    EXPECT_TRUE(gehalten("Up"));
    stand.Taste("W"); // a held key tapped: pressed again and up
    EXPECT_FALSE(gehalten("W"));
    EXPECT_TRUE(gehalten("Up"));
    stand.TasteLoslassen("Up");
    EXPECT_FALSE(gehalten("Up"));
    // W is pressed three times (held, repeated, tapped) yet released once, by the tap. Up stays in
    // the held list throughout, which shows that the tap lets go of nothing but its own key.
    EXPECT_EQ(m.zeilen(), (Zeilen{"+A gehalten", "-A", "+W gehalten W", "+Up gehalten W Up", "+W gehalten W Up",
                                  "+W gehalten W Up", "-W", "-Up"}));
    EXPECT_EQ(nur->z, (Zeilen{"A", "W", "Up", "W", "W"}));
}

// ---- what the window never gives --------------------------------------------------------------

TEST(PruefstandMaus, WhatTheWindowNeverGivesIsRefusedBeforeAnythingHappens) {
    Bank b;
    // Links stays down for all the cases, which share this bench: the "schon gedrueckt" cases rest
    // on it, and so does the record checked at the end.
    b.stand.MausDruecken(1, 1);
    struct Fall {
        std::function<void(Pruefstand&)> tue;
        bool argument; // std::invalid_argument, else std::logic_error
        // The whole text for a std::logic_error, only its beginning for a std::invalid_argument.
        std::string meldung;
    };
    // Names are checked before state: "Pfeil hoch" is not held either, yet the complaint is about
    // the name.
    const Fall faelle[] = {
        {[](Pruefstand& s) { s.MausDruecken(2, 2, "links"); }, true,
         "Pruefstand::MausDruecken(\"links\"): diesen Knopf hat die Maus nicht; sie hat \"Links\", \"Rechts\" "
         "und \"Mitte\""},
        {[](Pruefstand& s) { s.MausLoslassen(2, 2, ""); }, true,
         "Pruefstand::MausLoslassen(\"\"): diesen Knopf hat die Maus nicht; sie hat \"Links\", \"Rechts\" und "
         "\"Mitte\""},
        {[](Pruefstand& s) { s.MausDruecken(2, 2); }, false,
         "Pruefstand::MausDruecken: der Knopf \"Links\" ist schon gedrueckt (MausLoslassen fehlt)"},
        {[](Pruefstand& s) { s.Tippen(2, 2); }, false,
         "Pruefstand::Tippen: der Knopf \"Links\" ist schon gedrueckt (MausLoslassen fehlt)"},
        {[](Pruefstand& s) { s.Ziehen(2, 2, 3, 3); }, false,
         "Pruefstand::Ziehen: der Knopf \"Links\" ist schon gedrueckt (MausLoslassen fehlt)"},
        {[](Pruefstand& s) { s.MausLoslassen(2, 2, "Mitte"); }, false,
         "Pruefstand::MausLoslassen: der Knopf \"Mitte\" ist nicht gedrueckt (MausDruecken fehlt)"},
        {[](Pruefstand& s) { s.TasteLoslassen("W"); }, false,
         "Pruefstand::TasteLoslassen(\"W\"): die Taste ist nicht gehalten (TasteHalten fehlt)"},
        {[](Pruefstand& s) { s.TasteHalten("Leertaste"); }, true,
         "Pruefstand::TasteHalten(\"Leertaste\"): diesen Tastennamen gibt das Fenster nie; gemeint ist wohl "
         "\"Space\""},
        {[](Pruefstand& s) { s.TasteLoslassen("Pfeil hoch"); }, true, "Pruefstand::TasteLoslassen(\"Pfeil hoch\")"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        try {
            // std::invalid_argument derives from std::logic_error, so its handler has to come
            // first below; the other way round it would never be reached.
            f.tue(b.stand);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(f.argument);
            EXPECT_EQ(std::string(e.what()).substr(0, f.meldung.size()), f.meldung);
        } catch (const std::logic_error& e) {
            EXPECT_FALSE(f.argument);
            EXPECT_EQ(e.what(), f.meldung);
        }
    }
    // Only the opening press is on record: the refused calls did not even move the pointer to 2,2.
    EXPECT_EQ(b.gehoert(), (Zeilen{"bewegt 1,1", "druck Links 1,1 unten"}));
    EXPECT_TRUE(b.stand.Pult()->MausGedrueckt());
}

// ---- the far ends ---------------------------------------------------------------------------

TEST(PruefstandMaus, TheBoardAreaHoldsTheCellsOfTheZoomBetweenItsEnds) {
    // The middle of a cell must lie within the 400 x 500 units: up to cell 3999 at zoom 0.1,
    // and at zoom 29.9 cell 12 across (13 begins inside but its middle lies beyond).
    struct Fall {
        const char* zoom;
        std::int64_t x, y;
        bool erreicht;
    };
    // Worked out across: (3999 + 0.5) * 0.1 = 399.95 is inside, 400.05 is not; 12.5 * 29.9 =
    // 373.75 is inside, 13.5 * 29.9 = 403.65 is not. Downwards 16.5 * 29.9 = 493.35 still fits
    // within 500, 17.5 * 29.9 = 523.25 does not.
    const Fall faelle[] = {
        {"0.1", 3999, 4999, true}, {"0.1", 4000, 0, false}, {"0.1", 0, 5000, false},
        {"29.9", 12, 16, true},    {"29.9", 13, 0, false},  {"29.9", 0, 17, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.zoom) + " " + zelle(f.x, f.y));
        Bank b;
        b.stand.Zoom(f.zoom);
        b.stand.MausDruecken(f.x, f.y);
        b.stand.MausLoslassen(f.x, f.y);
        const std::string z = zelle(f.x, f.y);
        const Zeilen erwartet = {"bewegt " + z, "druck Links " + z + " unten", "los Links " + z};
        // A press that misses the board silences its release too, hence nothing at all rather than
        // a lone "los".
        EXPECT_EQ(b.gehoert(), f.erreicht ? erwartet : Zeilen{});
    }
}

TEST(PruefstandMaus, CellsFarOffTheBoardAreHeardAsTheyAreWhileAButtonIsDown) {
    // Exact within 2^22 cells at every zoom; further out the neighbouring cells single
    // precision gives, on the same side, to the ends of the range.
    const std::int64_t zellen[] = {-1, 400, 500, -100'000, 1 << 22, -(1 << 22), maxI64, minI64};
    for (const char* zoom : {"0.1", "1", "29.9"}) {
        Bank b;
        b.stand.Zoom(zoom);
        // The press on the board is what makes the later movements off it audible.
        b.stand.MausDruecken(1, 1);
        for (const std::int64_t c : zellen) {
            SCOPED_TRACE(std::string(zoom) + " " + std::to_string(c));
            ASSERT_TRUE(b.stand.Warte()); // the record is the event thread's until then
            b.m.leere();
            b.stand.MausBewegen(c, c);
            ASSERT_TRUE(b.stand.Warte());
            // The cell is read back rather than assumed, since far out it may differ from c; the
            // record and both coordinates must then agree on it.
            const std::int64_t x = b.stand.Pult()->MausX();
            EXPECT_EQ(b.m.zeilen(), Zeilen{"bewegt " + zelle(x, b.stand.Pult()->MausY()) + " unten"});
            EXPECT_EQ(b.stand.Pult()->MausY(), x);
            // Converted before std::abs, because minI64 has no positive counterpart in 64 bits.
            const double gegeben = static_cast<double>(c);
            // Up to 4194304 the cell must be exact. Beyond, it may be off by one part in 2^20,
            // which for the ends of the range is still 2^43 cells, but never enough to change
            // sides.
            if (std::abs(gegeben) <= 1 << 22)
                EXPECT_EQ(x, c);
            else
                EXPECT_LE(std::abs(static_cast<double>(x) - gegeben), std::abs(gegeben) / (1 << 20));
        }
        b.stand.MausLoslassen(minI64, maxI64);
        ASSERT_TRUE(b.stand.Warte());
        // Only the first ten characters are compared, as the cell after them is a rounded one.
        EXPECT_EQ(b.m.zeilen().back().substr(0, 10), "los Links ");
        EXPECT_FALSE(b.stand.Pult()->MausGedrueckt());
    }
}

TEST(PruefstandMaus, TheWheelStopsZoomingAtTheEndsAndAnyCountOfNotchesArrivesWhole) {
    struct Fall {
        const char* zoom;
        // Positive counts zoom out and negative ones zoom in, as the expected ends show.
        std::int64_t schritte;
        float danach;
    };
    // Up to 1024 messages; beyond, the last carries the rest.
    const Fall faelle[] = {
        {"0.1", 1, 0.1f},      {"29.9", -1, 29.9f}, {"1", maxI64, 0.1f}, {"1", minI64, 29.9f},
        {"0.1", maxI64, 0.1f}, {"1", 1025, 0.1f},   {"1", -1024, 29.9f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.zoom) + " " + std::to_string(f.schritte));
        Bank b;
        b.stand.Zoom(f.zoom);
        b.stand.Rad(f.schritte, 1, 1);
        ASSERT_TRUE(b.stand.Warte());
        const std::vector<std::int64_t> r = mitschrift::raeder(b.m.zeilen());
        const std::int64_t richtung = f.schritte > 0 ? 1 : -1;
        // Negated as unsigned, so that minI64 gives 2^63 instead of overflowing.
        const std::uint64_t betrag = f.schritte > 0 ? static_cast<std::uint64_t>(f.schritte)
                                                    : 0 - static_cast<std::uint64_t>(f.schritte);
        // Stops the case on a wrong count, so r.back() below never meets an empty list.
        ASSERT_EQ(r.size(), std::min<std::uint64_t>(betrag, 1024));
        for (std::size_t i = 0; i + 1 < r.size(); ++i) ASSERT_EQ(r[i], richtung) << i;
        // With 1025 notches there are 1023 single ones and a last message of 1025 - 1023 = 2; with
        // -1024 the last is an ordinary -1. Added up, the messages always give schritte.
        EXPECT_EQ(r.back(), f.schritte - static_cast<std::int64_t>(r.size() - 1) * richtung);
        // Notches at an end of the zoom are heard like others but leave it at 0.1 or 29.9.
        EXPECT_FLOAT_EQ(b.stand.Zoomfaktor(), f.danach);
    }
}
