// The operations for learners on the board object and the surface: points, lines and own
// shapes, removing and moving shapes, batched drawing, pauses, reading the stopwatch, the text
// label, text widths, and draggable entries with the ready receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/Attrappen.hpp"
#include "model/Pruefbrett.hpp"
#include "wirkpult/Wirkpult.hpp"

using namespace std::chrono_literals;

namespace {

constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();

// A board object with a raster that counts refresh requests and no other part.
struct Lernen : ::testing::Test {
    std::shared_ptr<attrappe::Raster> raster = std::make_shared<attrappe::Raster>();
    std::unique_ptr<wirkpult::Wirkpult> brett = pruefbrett::Teile().raster(raster).baue();
    wirkpult::Wirkpult& wp = *brett;

    bool zelle(std::size_t x, std::size_t y) const { return wp.Mal->Matrix->Punkte[x][y]; }
    int auffrischungen() const { return raster->auffrischungen.load(); }
};

// A clock at a time the test sets, which records every sleep asked of it and sleeps at most
// a millisecond of it for real.
struct MerkUhr : wirkpult::UhrInterface {
    std::mutex m;
    std::int64_t jetztNs = 0;
    std::vector<std::chrono::nanoseconds> schlaefe;

    wirkpult::Zeitpunkt Jetzt() override {
        std::lock_guard l(m);
        wirkpult::Zeitpunkt z;
        z.WandSek = 1'700'000'000;
        z.HatMono = true;
        z.MonoNs = jetztNs;
        return z;
    }
    void Schlafe(std::chrono::nanoseconds d) override {
        {
            std::lock_guard l(m);
            schlaefe.push_back(d);
        }
        std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(d, 1ms));
    }
    void stelle(std::int64_t ns) {
        std::lock_guard l(m);
        jetztNs = ns;
    }
};

using attrappe::Schild;

} // namespace

TEST_F(Lernen, PointsLinesAndOwnShapesAreAddedAndDrawnLikeTheOthers) {
    wp.NeuerPunkt(3, 4);
    wp.NeueLinie(10, 10, 13, 10);
    auto eigene = std::make_shared<attrappe::Feld>(50, 60, 5, 5); // draws its corner cell
    wp.Hinzu(eigene);
    wp.NeuerPunkt(-1, maxI64); // off the board: recorded, not drawn

    ASSERT_EQ(wp.Mal->Objekte.size(), 4u);
    EXPECT_EQ(wp.Mal->Objekte[2], eigene);
    auto p = std::dynamic_pointer_cast<wirkpult::Punkt>(wp.Mal->Objekte[0]);
    auto l = std::dynamic_pointer_cast<wirkpult::Linie>(wp.Mal->Objekte[1]);
    ASSERT_TRUE(p && l);
    EXPECT_EQ(p->X, 3);
    EXPECT_EQ(p->Y, 4);
    EXPECT_EQ(l->String(), "Linie: 10 10 13 10");
    EXPECT_TRUE(zelle(3, 4));
    EXPECT_TRUE(zelle(10, 10) && zelle(13, 10));
    EXPECT_TRUE(zelle(50, 60));
    EXPECT_EQ(auffrischungen(), 4);

    wp.StoppeZeichnen(); // while drawing is off they are recorded only
    wp.NeuerPunkt(7, 7);
    wp.NeueLinie(20, 20, 20, 25);
    EXPECT_FALSE(zelle(7, 7) || zelle(20, 22));
    EXPECT_EQ(wp.Mal->Objekte.size(), 6u);
    EXPECT_EQ(auffrischungen(), 4);
}

TEST_F(Lernen, DrawingStoppedThenStartedShowsThePictureInOneRepaint) {
    wp.NeuesRechteck(10, 10, 5, 5);
    const int vorher = auffrischungen();
    wp.StoppeZeichnen();
    EXPECT_FALSE(wp.Mal->Zeichnen.load());
    for (int i = 0; i < 20; ++i) wp.NeuerKreis(100 + 10 * i, 100, 3);
    wp.Abwischen(); // a wipe in between still repaints, and drawing stays off
    EXPECT_FALSE(wp.Mal->Zeichnen.load());
    for (int i = 0; i < 20; ++i) wp.NeuerPunkt(i, 200);
    EXPECT_FALSE(zelle(5, 200));
    EXPECT_EQ(auffrischungen(), vorher + 1);

    wp.StarteZeichnen();
    EXPECT_TRUE(wp.Mal->Zeichnen.load());
    EXPECT_EQ(auffrischungen(), vorher + 2);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_TRUE(zelle(i, 200));
    EXPECT_FALSE(zelle(10, 10)); // wiped before

    wp.Mal->SetZeichnen(false); // the surface's own switch is the same one
    EXPECT_FALSE(wp.Mal->Zeichnen.load());
    wp.Mal->SetZeichnen(true);
    EXPECT_TRUE(wp.Mal->Zeichnen.load());
}

TEST_F(Lernen, RemovingAShapeTakesEveryOccurrenceAndItsEntriesOffTheBoard) {
    auto k = wirkpult::NewKreis(10, 10, 5);
    auto bleibt = wirkpult::NewRechteck(100, 100, 10, 10);
    wp.Hinzu(k);
    wp.Hinzu(bleibt);
    wp.Hinzu(k);
    wp.NeuesElementHinzu("k", k);
    auto andererEintrag = wp.NeuesElementHinzu("r", bleibt);
    // Grab the circle's entry so that a drag is in progress when it goes.
    wp.Mal->Dragged({{15.0f, 10.0f}});
    ASSERT_TRUE(wp.Mal->Dragging);
    ASSERT_TRUE(zelle(15, 10));
    const int vorher = auffrischungen();

    wp.LoescheObjekt(k);
    EXPECT_EQ(wp.Mal->Objekte, (std::vector<std::shared_ptr<wirkpult::Geo>>{bleibt}));
    EXPECT_EQ(wp.Mal->Klickbar, (std::vector<std::shared_ptr<wirkpult::Verschiebbar>>{andererEintrag}));
    EXPECT_FALSE(wp.Mal->Dragging);
    EXPECT_EQ(wp.Mal->Selektiert, nullptr);
    EXPECT_FALSE(zelle(15, 10));
    EXPECT_TRUE(zelle(100, 100));
    EXPECT_EQ(auffrischungen(), vorher + 1);

    wp.LoescheObjekt(k); // no longer there
    wp.LoescheObjekt(nullptr);
    EXPECT_EQ(wp.Mal->Objekte.size(), 1u);
    EXPECT_EQ(wp.Mal->Klickbar.size(), 1u);

    // Drawing off: the shape leaves the lists, the picture waits for the next start.
    wp.StoppeZeichnen();
    const int still = auffrischungen();
    wp.LoescheObjekt(bleibt);
    EXPECT_TRUE(wp.Mal->Objekte.empty() && wp.Mal->Klickbar.empty());
    EXPECT_TRUE(zelle(100, 100));
    EXPECT_EQ(auffrischungen(), still);
    wp.StarteZeichnen();
    EXPECT_FALSE(zelle(100, 100));
}

TEST_F(Lernen, MovingAShapeToAPlaceRedrawsItThereOnly) {
    auto r = wirkpult::NewRechteck(10, 10, 4, 4);
    wp.Hinzu(r);
    const int vorher = auffrischungen();
    wp.VerschiebeObjektNach(r, 200, 300);
    EXPECT_EQ(r->String(), "Rechteck: 200 300 4 4");
    EXPECT_FALSE(zelle(10, 10));
    EXPECT_TRUE(zelle(200, 300) && zelle(204, 304));
    EXPECT_EQ(auffrischungen(), vorher + 1);

    // A line moves whole; with drawing off only the position changes.
    auto l = wirkpult::NewLinie(0, 0, 5, 5);
    wp.Hinzu(l);
    wp.StoppeZeichnen();
    wp.VerschiebeObjektNach(l, 50, 60);
    EXPECT_EQ(l->String(), "Linie: 50 60 55 65");
    EXPECT_TRUE(zelle(3, 3));
    EXPECT_FALSE(zelle(52, 62));
    wp.StarteZeichnen();
    EXPECT_FALSE(zelle(3, 3));
    EXPECT_TRUE(zelle(52, 62));

    wp.VerschiebeObjektNach(nullptr, 1, 1); // nothing to move
}

TEST_F(Lernen, NoRedrawEverSeesAShapeHalfMoved) {
    // A shape that notes whenever it is drawn between its SetX and its SetY.
    struct Diagonale : wirkpult::Punkt {
        mutable int halb = 0;
        void Zeichnen(wirkpult::Matrix& m) const override {
            if (X != Y) ++halb;
            m.setzePunkt(X, Y);
        }
    };
    auto d = std::make_shared<Diagonale>();
    wp.Hinzu(d);
    std::thread zeichner([&] {
        for (int i = 0; i < 2000; ++i) wp.Mal->NeuZeichen(); // as the event thread's drags do
    });
    for (std::int64_t i = 0; i < 2000; ++i) wp.VerschiebeObjektNach(d, i % 400, i % 400);
    zeichner.join();
    std::lock_guard l(wp.Mal->sperre);
    EXPECT_EQ(d->halb, 0);
}

TEST(Pause, SleepsTheCallerAndSaturatesHugeValues) {
    struct Fall {
        std::int64_t ms;
        std::vector<std::chrono::nanoseconds> schlaefe;
    };
    constexpr std::int64_t groesstesMs = maxI64 / 1'000'000; // still exact in nanoseconds
    const Fall faelle[] = {
        {-5, {}},
        {std::numeric_limits<std::int64_t>::min(), {}},
        {0, {}},
        {1, {1ms}},
        {250, {250ms}},
        {groesstesMs, {std::chrono::nanoseconds(groesstesMs * 1'000'000)}},
        {groesstesMs + 1, {std::chrono::nanoseconds(maxI64)}},
        {maxI64, {std::chrono::nanoseconds(maxI64)}},
    };
    for (const auto& f : faelle) {
        auto uhr = std::make_shared<MerkUhr>();
        pruefbrett::Teile().uhr(uhr).baue()->Pause(f.ms);
        EXPECT_EQ(uhr->schlaefe, f.schlaefe) << f.ms;
    }
    // On the system clock the caller really sleeps.
    const auto wp = pruefbrett::Teile().baue();
    const auto vorher = std::chrono::steady_clock::now();
    wp->Pause(20);
    EXPECT_GE(std::chrono::steady_clock::now() - vorher, 20ms);
}

TEST(LeseUhr, ReadsTheStopwatchWithoutStoppingIt) {
    // The display loop runs on a detached thread that uses its board, maybe only after the
    // watch has stopped again; so, as in the program, this board is never destroyed.
    auto uhr = std::make_shared<MerkUhr>();
    auto& wp = pruefbrett::behalte(pruefbrett::Teile().uhr(uhr).baue());
    // Before any start it counts from the zero instant, saturated, as StoppeUhr does.
    EXPECT_EQ(wp.LeseUhr(), maxI64 / 1'000'000);

    uhr->stelle(5'000'000'000);
    wp.StarteUhr();
    uhr->stelle(5'000'000'000 + 1'999'900'000);
    EXPECT_EQ(wp.LeseUhr(), 1999);
    EXPECT_TRUE(wp.TimerLaeuft.load());
    uhr->stelle(5'000'000'000 + 3'000'000'000);
    EXPECT_EQ(wp.LeseUhr(), 3000);
    EXPECT_EQ(wp.StoppeUhr(), 3000);
    EXPECT_FALSE(wp.TimerLaeuft.load());
    uhr->stelle(5'000'000'000 + 4'500'000'000);
    EXPECT_EQ(wp.LeseUhr(), 4500); // still since the same start
}

TEST(TextZeigen, SetsTheTextLabelFromAnyThread) {
    pruefbrett::Teile().baue()->TextZeigen("ohne Schild"); // no label: nothing happens
    auto schild = std::make_shared<Schild>();
    const auto brett = pruefbrett::Teile().text(schild).baue();
    wirkpult::Wirkpult& wp = *brett;
    wp.TextZeigen("Hallo");
    EXPECT_EQ(schild->Text(), "Hallo");
    std::thread([&] { wp.TextZeigen("von drüben"); }).join();
    EXPECT_EQ(schild->Text(), "von drüben");
    wp.TextZeigen("");
    EXPECT_EQ(schild->Text(), "");
}

TEST_F(Lernen, TextWidthIsSevenCellsPerByteLessTheLastBlankColumn) {
    struct Fall {
        std::string text;
        std::int64_t breite;
    };
    const Fall faelle[] = {{"", 0}, {"A", 6}, {"Zeit", 27}, {"\xc3\xa4", 13}, {std::string(1000, 'x'), 6999}};
    for (const auto& f : faelle) {
        EXPECT_EQ(wp.Textlaenge(f.text), f.breite) << f.text;
        EXPECT_EQ(wirkpult::Malflaeche::Textlaenge(f.text), f.breite) << f.text;
    }
    // It is the width the text covers when drawn: "H" fills its last column.
    wp.NeuerText(10, 20, "HH");
    const std::int64_t b = wp.Textlaenge("HH");
    EXPECT_TRUE(zelle(static_cast<std::size_t>(10 + b - 1), 15));
    for (std::size_t y = 0; y < 500; ++y) EXPECT_FALSE(zelle(static_cast<std::size_t>(10 + b), y));
}

TEST_F(Lernen, ADraggableEntryWithTheReadyReceiverGoesWhereverItIsDragged) {
    auto r = wirkpult::NewRechteck(100, 50, 20, 20);
    const int vorher = auffrischungen();
    auto v = wp.NeuesElementHinzu("kiste", r);
    ASSERT_TRUE(v);
    EXPECT_EQ(wp.Mal->Klickbar, (std::vector<std::shared_ptr<wirkpult::Verschiebbar>>{v}));
    EXPECT_TRUE(wp.Mal->Objekte.empty());
    EXPECT_EQ(v->Objekt, r);
    EXPECT_EQ(v->Name, "kiste");
    EXPECT_EQ(v->String(), "Verschiebbar: kiste Rechteck: 100 50 20 20 Ziehbar");
    EXPECT_TRUE(zelle(100, 50));
    EXPECT_EQ(auffrischungen(), vorher + 1);

    // Grab at (110, 60), drag to (200, 100), release over the board.
    wp.Mal->Dragged({{110.0f, 60.0f}});
    wp.Mal->Dragged({{200.0f, 100.0f}});
    wp.Mal->DragEnd();
    wp.Mal->Tapped({200.0f, 100.0f});
    EXPECT_EQ(r->String(), "Rechteck: 190 90 20 20");
    EXPECT_FALSE(wp.Mal->Dragging);
    EXPECT_TRUE(zelle(190, 90));
    EXPECT_FALSE(zelle(100, 50));

    // An entry's own receiver is asked instead; without drawing the entry is only listed.
    auto e = std::make_shared<attrappe::Empfaenger>();
    e->angeklickt = false;
    wp.StoppeZeichnen();
    auto k = wirkpult::NewKreis(300, 300, 10);
    auto w = wp.NeuesElementHinzu("fest", k, e);
    EXPECT_EQ(w->Empfaenger, e);
    EXPECT_FALSE(zelle(310, 300));
    wp.StarteZeichnen();
    EXPECT_TRUE(zelle(310, 300));
    wp.Mal->Dragged({{310.0f, 310.0f}});
    wp.Mal->Dragged({{312.0f, 312.0f}});
    EXPECT_EQ(k->String(), "Kreis: 300 300 10");
    EXPECT_EQ(e->anrufe, (std::vector<std::string>{"Angeklickt fest 300 300", "Angeklickt fest 300 300"}));

    EXPECT_EQ(wp.NeuesElementHinzu("leer", nullptr), nullptr);
    EXPECT_EQ(wp.Mal->Klickbar.size(), 2u);
}

TEST(Ziehbar, AcceptsEveryStep) {
    wirkpult::Ziehbar z;
    EXPECT_TRUE(z.MitMausAngeklickt("a", 1, 2));
    EXPECT_TRUE(z.MitMausVerschoben("a", maxI64, -maxI64));
    EXPECT_TRUE(z.MitMausLosgelassen("", 0, 0));
    EXPECT_EQ(wirkpult::TextformVon(&z), "Ziehbar");
}
