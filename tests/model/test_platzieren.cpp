// Interactive shapes on the model: a user thread waits in the call while the test feeds the
// surface taps, drag steps, releases and keys as the event thread would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/Attrappen.hpp"
#include "model/Pruefbrett.hpp"
#include "wirkpult/Wirkpult.hpp"

using namespace std::chrono_literals;
using wirkpult::Geo;
using wirkpult::Malflaeche;

namespace {

constexpr auto warteHoechstens = 10s; // only guards against a hang when something is broken
// Decimal text of the int64 limits, for the expected forms of shapes whose cells or sizes
// saturate.
const std::string maxT = std::to_string(std::numeric_limits<std::int64_t>::max());
const std::string minT = std::to_string(std::numeric_limits<std::int64_t>::min());

// The text form of a placed shape; a point has none of its own.
std::string beschreibe(const Geo* g) {
    // A placing that gives no shape becomes the word "nichts", so refused calls can be compared as
    // text like placed ones.
    if (!g) return "nichts";
    if (typeid(*g) == typeid(wirkpult::Punkt))
        return "Punkt: " + std::to_string(g->GetX()) + " " + std::to_string(g->GetY());
    return wirkpult::TextformVon(g);
}

// One input event, as the event thread hands it to the surface.
struct Schritt {
    // The kind decides which fields count: x and y are read for Tipp and Zug, name for Taste, and
    // nothing more for Ende.
    enum { Tipp, Zug, Ende, Taste } art;
    float x = 0, y = 0;
    std::string name;
};
Schritt tipp(float x, float y) { return {Schritt::Tipp, x, y, {}}; }
Schritt zug(float x, float y) { return {Schritt::Zug, x, y, {}}; }
Schritt ende() { return {Schritt::Ende, 0, 0, {}}; }
Schritt taste(std::string n) { return {Schritt::Taste, 0, 0, std::move(n)}; }

// Calls the surface directly on the test's own thread, which thereby plays the event thread while
// the placing waits on another one.
void gib(Malflaeche& m, const Schritt& s) {
    switch (s.art) {
    case Schritt::Tipp: m.Tapped({s.x, s.y}); break;
    // A drag step carries the pointer's position, not the distance moved: zug(100, 100) followed
    // by zug(103, 104) is a move of 3 and 4.
    case Schritt::Zug: {
        wirkpult::ZiehEreignis z;
        z.X = s.x;
        z.Y = s.y;
        m.Dragged(z);
        break;
    }
    case Schritt::Ende: m.DragEnd(); break;
    case Schritt::Taste: m.taste({s.name}); break;
    }
}

using Aufruf = std::function<std::shared_ptr<Geo>(Malflaeche&)>;
// The stated return type turns the surface's pointer into one to Geo, so that a single Aufruf type
// fits all five gestures.
const Aufruf punkt = [](Malflaeche& m) -> std::shared_ptr<Geo> { return m.NeuerPunktInteraktiv(); };
const Aufruf linie = [](Malflaeche& m) -> std::shared_ptr<Geo> { return m.NeueLinieInteraktiv(); };
const Aufruf kreis = [](Malflaeche& m) -> std::shared_ptr<Geo> { return m.NeuerKreisInteraktiv(); };
const Aufruf rechteck = [](Malflaeche& m) -> std::shared_ptr<Geo> { return m.NeuesRechteckInteraktiv(); };
const Aufruf text = [](Malflaeche& m) -> std::shared_ptr<Geo> { return m.NeuerTextInteraktiv(); };

// A user routine's call, running on a thread of its own until the shape is placed. If a test
// fails with the call still waiting, the destructor places something so that nothing hangs.
class Wartend {
public:
    // The thread gets its own shared pointer and its own copy of the call, so it depends neither
    // on this object nor on the caller's argument. launch::async is needed: a deferred call would
    // not begin until ergebnis() asked for it, and warteAufPlatzierung would wait in vain.
    Wartend(std::shared_ptr<Malflaeche> m, const Aufruf& aufruf) : mal_(std::move(m)) {
        auto mal = mal_;
        ruf_ = std::async(std::launch::async, [mal, aufruf] { return aufruf(*mal); });
    }
    // After ergebnis() has fetched the shape the future is no longer valid and the loop is
    // skipped. Otherwise input is repeated every 10 ms, because the placing may not have begun yet
    // or may queue behind another. The tap ends a point, line, circle or rectangle; a text takes
    // the tap as its baseline and needs the Return as well.
    ~Wartend() {
        while (ruf_.valid() && ruf_.wait_for(10ms) != std::future_status::ready) {
            mal_->Tapped({1, 1});
            mal_->taste({"Return"});
        }
    }
    Wartend(const Wartend&) = delete;
    Wartend& operator=(const Wartend&) = delete;

    // Polls without waiting. Ask only before ergebnis() has returned a shape, since the future
    // must still be valid.
    bool fertig() { return ruf_.wait_for(0s) == std::future_status::ready; }
    std::shared_ptr<Geo> ergebnis() {
        // On a timeout the future stays valid, so the destructor can still bring the call to its
        // end.
        if (ruf_.wait_for(warteHoechstens) != std::future_status::ready) {
            ADD_FAILURE() << "the placing did not return";
            return nullptr;
        }
        // get() empties the future, so the result can be fetched only once.
        return ruf_.get();
    }

private:
    std::shared_ptr<Malflaeche> mal_;
    std::future<std::shared_ptr<Geo>> ruf_;
};

// Each test starts with a fresh surface and a raster whose refresh counter it can read. A test may
// put another surface in mal; the helpers then look at that one, but the raster stays with the
// first.
struct Platzieren : ::testing::Test {
    std::shared_ptr<Malflaeche> mal = wirkpult::NewMalflaeche();
    std::shared_ptr<attrappe::Raster> raster = std::make_shared<attrappe::Raster>();

    Platzieren() { mal->SetzeRaster(raster); }

    // Waits until a placing waits for the user (n-th time: until the one before is done).
    void warteAufPlatzierung() {
        // ASSERT_LT needs a function returning void, and on a timeout it leaves this helper only,
        // not the calling test.
        const auto bis = std::chrono::steady_clock::now() + warteHoechstens;
        // The placing begins on another thread. Input given before it waits would be routed as
        // ordinary taps and keys, so the tests call this before their first step.
        while (!mal->WartetAufPlatzierung()) {
            ASSERT_LT(std::chrono::steady_clock::now(), bis) << "no placing began";
            std::this_thread::sleep_for(1ms);
        }
    }
    bool zelle(std::size_t x, std::size_t y) const { return mal->Matrix->Punkte[x][y]; }
    // The picture of the given shapes alone.
    static wirkpult::Matrix bildVon(const std::vector<const Geo*>& formen) {
        // Drawn on an empty matrix, so bildIst compares every cell of the board: a leftover
        // preview fails it just as a missing shape does.
        auto m = wirkpult::NewMatrix();
        for (auto* g : formen) g->Zeichnen(*m);
        return *m;
    }
    bool bildIst(const std::vector<const Geo*>& formen) const { return mal->Matrix->Punkte == bildVon(formen).Punkte; }
};

} // namespace

TEST_F(Platzieren, EachShapeIsPlacedByItsGesture) {
    struct Fall {
        const char* was;
        Aufruf aufruf;
        float zoom;
        std::vector<Schritt> schritte;
        // A circle's form gives the upper left corner of its bounding square, then the radius; a
        // rectangle's gives the upper left corner, then width and height.
        std::string form;
    };
    // Positions are divided by the zoom and cut to a cell: 25.9 / 2 = 12.95 gives 12. The radius
    // is the rounded distance: 3 and 4 give 5, so 100 - 5 = 95; 3 and 2 give 3.6, so 4 and 96.
    // Dragging from 50,60 to 20,80 sorts the corners into 20,60 with size 30 x 20. In the typed
    // text, LeftShift raises only the next letter, CapsLock holds until pressed again, BackSpace
    // removes the "w", and Up adds nothing.
    const Fall faelle[] = {
        {"point: a tap", punkt, 1, {tipp(12.5f, 30.7f)}, "Punkt: 12 30"},
        {"point at zoom 2", punkt, 2, {tipp(25.9f, 61.0f)}, "Punkt: 12 30"},
        {"point dragged there", punkt, 1, {zug(5, 5), zug(40, 41), ende(), tipp(40, 41)}, "Punkt: 40 41"},
        {"line: press, drag, release",
         linie,
         1,
         {zug(10, 20), zug(30, 25), zug(50, 60), ende(), tipp(50, 60)},
         "Linie: 10 20 50 60"},
        {"line: a tap is one cell", linie, 1, {tipp(7, 8)}, "Linie: 7 8 7 8"},
        {"circle: centre, then radius",
         kreis,
         1,
         {zug(100, 100), zug(103, 104), ende(), tipp(103, 104)},
         "Kreis: 95 95 5"},
        {"circle radius rounded", kreis, 1, {zug(100, 100), zug(103, 102), ende(), tipp(103, 102)}, "Kreis: 96 96 4"},
        {"circle: a tap is radius 0", kreis, 1, {tipp(7, 8)}, "Kreis: 7 8 0"},
        {"rectangle dragged up and left",
         rechteck,
         1,
         {zug(50, 60), zug(20, 80), ende(), tipp(20, 80)},
         "Rechteck: 20 60 30 20"},
        {"rectangle: a tap is 0 x 0", rechteck, 1, {tipp(7, 8)}, "Rechteck: 7 8 0 0"},
        {"text typed",
         text,
         1,
         {tipp(20, 40), taste("LeftShift"), taste("H"), taste("A"), taste("L"), taste("L"), taste("O"), taste("Space"),
          taste("W"), taste("BackSpace"), taste("CapsLock"), taste("W"), taste("CapsLock"), taste("Up"), taste("1"),
          taste("."), taste("Return")},
         "Text: 20 40 Hallo W1."},
        {"text: baseline dragged, then moved by a tap",
         text,
         1,
         {zug(5, 5), zug(30, 50), ende(), tipp(30, 50), taste("A"), tipp(60, 70), taste("B"), taste("KP_Enter")},
         "Text: 60 70 ab"},
        {"text ended at once", text, 1, {tipp(3, 9), taste("Return")}, "Text: 3 9 "},
        // Pointer positions far outside the board: cells and sizes saturate.
        {"rectangle across the whole range",
         rechteck,
         1,
         {zug(-3e38f, -3e38f), zug(3e38f, 3e38f), ende()},
         "Rechteck: " + minT + " " + minT + " " + maxT + " " + maxT},
        {"circle across the whole range",
         kreis,
         1,
         {zug(-3e38f, -3e38f), zug(3e38f, 3e38f), ende()},
         "Kreis: " + minT + " " + minT + " " + maxT},
        {"line across the whole range",
         linie,
         0.1f,
         {zug(-3e38f, 3e38f), zug(3e38f, -3e38f), ende()},
         "Linie: " + minT + " " + maxT + " " + maxT + " " + minT},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        // A surface of its own for each case, so that Objekte and Klickbar hold nothing from the
        // case before.
        mal = wirkpult::NewMalflaeche();
        mal->Zoom = f.zoom;
        // An entry under the whole board, and a listener: while placing, neither hears a thing.
        auto e = std::make_shared<attrappe::Empfaenger>();
        // The field spans -1000 to 2000 both ways, so a tap or drag on the board that slipped past
        // the placing would show up in e->anrufe.
        mal->NeuesElementHinzu("alles", std::make_shared<attrappe::Feld>(-1000, -1000, 3000, 3000), e);
        auto h = std::make_shared<attrappe::Hoerer>();
        mal->WillTasteninfo(h);

        Wartend w(mal, f.aufruf);
        warteAufPlatzierung();
        for (std::size_t i = 0; i < f.schritte.size(); ++i) {
            // Not done before the gesture is (the tap that a release brings is part of it).
            const bool tippNachEnde = i > 0 && f.schritte[i - 1].art == Schritt::Ende;
            // After a release the call may or may not have returned yet, depending on the threads,
            // so its state is not checked before the tap that follows.
            if (!tippNachEnde) {
                ASSERT_FALSE(w.fertig()) << "before step " << i;
            }
            // The tap after a release is still given, although the shape is already settled: it
            // must be swallowed, or the entry below would record it.
            gib(*mal, f.schritte[i]);
        }
        const auto g = w.ergebnis();
        ASSERT_TRUE(g);
        EXPECT_EQ(beschreibe(g.get()), f.form);
        EXPECT_FALSE(mal->WartetAufPlatzierung());
        // Comparing pointers shows that the returned shape itself is on the board, once, and that
        // no preview object was left beside it. The entry is kept in Klickbar, not here.
        EXPECT_EQ(mal->Objekte, (std::vector<std::shared_ptr<Geo>>{g}));
        // The entry's shape belongs to the board's picture too, so it is part of the expected one.
        EXPECT_TRUE(bildIst({g.get(), mal->Klickbar[0]->Objekt.get()})) << "the preview is gone";
        EXPECT_TRUE(e->anrufe.empty());
        EXPECT_TRUE(h->tasten.empty());
    }
}

TEST_F(Platzieren, AfterThePlacingTapsAndKeysGoWhereTheyWentBefore) {
    auto e = std::make_shared<attrappe::Empfaenger>();
    mal->NeuesElementHinzu("feld", std::make_shared<attrappe::Feld>(0, 0, 400, 500), e);
    auto h = std::make_shared<attrappe::Hoerer>();
    mal->WillTasteninfo(h);
    {
        Wartend w(mal, text);
        warteAufPlatzierung();
        // The text placing takes keys only once a tap has set its baseline, which is why "X" is
        // heard below and "Y" is not.
        mal->taste({"X"}); // before the baseline is set, keys still go to the listeners
        gib(*mal, tipp(10, 20));
        mal->taste({"Y"});
        mal->taste({"Return"});
        // Waiting for the result here makes sure that "Z" and the next tap come after the placing
        // has ended.
        ASSERT_TRUE(w.ergebnis());
    }
    mal->taste({"Z"});
    mal->Tapped({5, 5});
    EXPECT_EQ(h->tasten, (std::vector<std::string>{"X", "Z"}));
    // One tap gives a press and a release, both with the field's position 0 0 rather than the
    // tapped cell 5 5.
    EXPECT_EQ(e->anrufe, (std::vector<std::string>{"Angeklickt feld 0 0", "Losgelassen feld 0 0"}));
}

TEST_F(Platzieren, AfterAReleaseOffTheBoardOnlyAPlainTapIsSwallowed) {
    auto e = std::make_shared<attrappe::Empfaenger>();
    mal->NeuesElementHinzu("feld", std::make_shared<attrappe::Feld>(0, 0, 400, 500), e);
    struct Fall {
        const char* was;
        std::vector<Schritt> danach;
        std::size_t anrufe; // receiver calls that the steps after the placing give
    };
    // A routed tap gives two receiver calls, press and release, so 0 means swallowed. Of two taps
    // the first is swallowed and the second gives the 2. A key or a secondary tap in between ends
    // the waiting for the release's tap, so the tap after it is routed at once.
    const Fall faelle[] = {
        // No tap came with the release, so the next one is taken for it, as after a plain drag.
        {"a tap", {tipp(5, 5)}, 0},
        {"a tap, then another", {tipp(5, 5), tipp(5, 5)}, 2},
        {"a key, then a tap", {taste("A"), tipp(5, 5)}, 2},
        {"a secondary tap, then a tap", {}, 2},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        // The cases share one surface and one receiver, so the calls of the case before must go
        // first.
        e->anrufe.clear();
        {
            Wartend w(mal, kreis);
            warteAufPlatzierung();
            gib(*mal, zug(100, 100));
            gib(*mal, zug(500, 100)); // released beyond the board's right edge
            gib(*mal, ende());
            ASSERT_TRUE(w.ergebnis());
        }
        // Schritt has no kind for a secondary tap, so the case with an empty list stands for it
        // and is played here by hand.
        if (f.danach.empty()) {
            mal->TappedSecondary({5, 5});
            mal->Tapped({5, 5});
        }
        for (const auto& s : f.danach) gib(*mal, s);
        EXPECT_EQ(e->anrufe.size(), f.anrufe);
    }
}

TEST_F(Platzieren, TheShapeIsShownWhileItIsDraggedEvenWithDrawingOff) {
    mal->NeuesRechteck(300, 300, 10, 10);
    mal->SetZeichnen(false);
    auto spaet = wirkpult::NewRechteck(350, 350, 5, 5);
    mal->Hinzu(spaet); // recorded while drawing is off
    Wartend w(mal, kreis);
    warteAufPlatzierung();
    // Read once the placing waits, so that only the refreshes of the drag steps below are counted.
    const int vorher = raster->auffrischungen.load();

    gib(*mal, zug(100, 100));
    gib(*mal, zug(110, 100));
    // Centre 100,100 and pointer 110,100 make a radius of 10: the cells checked are the right,
    // left and top ends of the circle.
    EXPECT_TRUE(zelle(110, 100) && zelle(90, 100) && zelle(100, 90));
    EXPECT_TRUE(zelle(300, 300) && zelle(350, 350)) << "the board as it stands, all of it";
    gib(*mal, zug(105, 100));
    EXPECT_FALSE(zelle(110, 100)) << "the old preview is gone";
    EXPECT_TRUE(zelle(105, 100));
    // Three drag steps, three refreshes: the first counts too, though its radius is still 0, and
    // drawing being off holds none back.
    EXPECT_EQ(raster->auffrischungen.load(), vorher + 3);
    gib(*mal, ende());
    const auto k = w.ergebnis();
    ASSERT_TRUE(k);
    EXPECT_EQ(beschreibe(k.get()), "Kreis: 95 95 5");
    EXPECT_TRUE(zelle(105, 100));
    EXPECT_FALSE(mal->Zeichnen.load()) << "the switch stays as the routine left it";
}

TEST_F(Platzieren, ATextShowsACursorWhileItIsTyped) {
    Wartend w(mal, text);
    warteAufPlatzierung();
    gib(*mal, tipp(20, 40));
    // The cursor is an underscore behind the text typed so far; with nothing typed it stands alone
    // at the baseline.
    const auto cursor = wirkpult::NewText(20, 40, "_");
    EXPECT_TRUE(bildIst({cursor.get()}));
    gib(*mal, taste("A"));
    const auto mitCursor = wirkpult::NewText(20, 40, "a_");
    EXPECT_TRUE(bildIst({mitCursor.get()}));
    gib(*mal, taste("Return"));
    const auto t = w.ergebnis();
    ASSERT_TRUE(t);
    // The finished text is drawn without the underscore.
    EXPECT_TRUE(bildIst({t.get()}));
}

TEST_F(Platzieren, PlacingsFromSeveralThreadsTakeTurns) {
    Wartend a(mal, punkt);
    warteAufPlatzierung();
    // Starts while a's placing is still waiting, so it has to queue until that one is done.
    Wartend b(mal, punkt);
    gib(*mal, tipp(1, 1));
    const auto pa = a.ergebnis();
    // This must come after a.ergebnis(): before that, the surface could still be reporting a's
    // placing, and the second tap might be given too early.
    warteAufPlatzierung(); // now b's
    gib(*mal, tipp(2, 2));
    const auto pb = b.ergebnis();
    EXPECT_EQ(beschreibe(pa.get()), "Punkt: 1 1");
    EXPECT_EQ(beschreibe(pb.get()), "Punkt: 2 2");
    EXPECT_EQ(mal->Objekte.size(), 2u);
}

TEST_F(Platzieren, FromAListenerOrReceiverItReturnsNothingAtOnce) {
    // Called on the thread that delivers the input, a placing would wait for itself.
    struct Rufer : wirkpult::TastaturInterface, wirkpult::MausInterface {
        Malflaeche* mal = nullptr; // the surface holds the caller: no owning pointer back
        std::vector<std::string> ergebnisse;
        void TasteGedrueckt(const std::string&) override {
            // Each callback tries to place a shape and notes the outcome; a null result is noted
            // as "nichts".
            ergebnisse.push_back(beschreibe(mal->NeuerKreisInteraktiv().get()));
            ergebnisse.push_back(beschreibe(mal->NeuerTextInteraktiv().get()));
        }
        bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override {
            ergebnisse.push_back(beschreibe(mal->NeuerPunktInteraktiv().get()));
            return true;
        }
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            ergebnisse.push_back(beschreibe(mal->NeueLinieInteraktiv().get()));
            return true;
        }
        bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override {
            ergebnisse.push_back(beschreibe(mal->NeuesRechteckInteraktiv().get()));
            return true;
        }
    };
    auto r = std::make_shared<Rufer>();
    r->mal = mal.get();
    mal->WillTasteninfo(r);
    mal->NeuesElementHinzu("r", std::make_shared<attrappe::Feld>(0, 0, 400, 500), r);

    // On a thread of its own, so that a broken guard fails the test instead of hanging it.
    auto fertig = std::make_shared<std::promise<void>>();
    // The thread is detached and may outlive a failed test, so it owns copies of the surface
    // pointer and the promise instead of reaching into the fixture or the stack.
    std::thread([mal = mal, fertig] {
        mal->taste({"A"});
        mal->Tapped({5, 5});
        mal->Dragged({{5, 5}});
        mal->Dragged({{6, 6}});
        fertig->set_value();
    }).detach();
    // The promise is set after the last input, so once this wait succeeds the thread has finished
    // writing to ergebnisse and it can be read here.
    ASSERT_EQ(fertig->get_future().wait_for(warteHoechstens), std::future_status::ready);
    // Six refusals: two from the key, two from the tap's press and release, and two from the pair
    // of drag steps.
    EXPECT_EQ(r->ergebnisse, std::vector<std::string>(6, "nichts"));
    EXPECT_FALSE(mal->WartetAufPlatzierung());
    EXPECT_TRUE(mal->Objekte.empty());
}

TEST(Platzieren_, TheBoardObjectForwardsToItsSurface) {
    const auto brett = pruefbrett::Teile().baue();
    wirkpult::Wirkpult& wp = *brett;
    struct Fall {
        std::function<std::shared_ptr<Geo>()> aufruf;
        std::string form;
    };
    // All cases get the same tap at 4,5, which gives a shape without extent; the text stays empty
    // because Return follows directly.
    const Fall faelle[] = {
        {[&] { return wp.NeuerPunktInteraktiv(); }, "Punkt: 4 5"},
        {[&] { return wp.NeueLinieInteraktiv(); }, "Linie: 4 5 4 5"},
        {[&] { return wp.NeuerKreisInteraktiv(); }, "Kreis: 4 5 0"},
        {[&] { return wp.NeuesRechteckInteraktiv(); }, "Rechteck: 4 5 0 0"},
        {[&] { return wp.NeuerTextInteraktiv(); }, "Text: 4 5 "},
    };
    for (const auto& f : faelle) {
        // The call blocks until the shape is placed, so it needs a thread of its own while this
        // one plays the user.
        auto ruf = std::async(std::launch::async, f.aufruf);
        const auto bis = std::chrono::steady_clock::now() + warteHoechstens;
        while (!wp.Mal->WartetAufPlatzierung() && std::chrono::steady_clock::now() < bis)
            std::this_thread::sleep_for(1ms);
        wp.Mal->Tapped({4, 5});
        // Only the text still waits for this key; the other shapes are complete with the tap.
        wp.Mal->taste({"Return"});
        ASSERT_EQ(ruf.wait_for(warteHoechstens), std::future_status::ready);
        // The shared pointer from get() lives until the end of this statement, long enough for
        // beschreibe to read the shape.
        EXPECT_EQ(beschreibe(ruf.get().get()), f.form);
    }
    // The cases share one board, so each has added one shape to it.
    EXPECT_EQ(wp.Mal->Objekte.size(), 5u);
}
