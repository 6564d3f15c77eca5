// Pointer routing on the surface: taps, grabs, drag steps, releases, the wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "Attrappen.hpp"

using namespace wirkpult;
using Anrufe = std::vector<std::string>;

namespace {

struct ZeigerTest : ::testing::Test {
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    std::shared_ptr<attrappe::Raster> raster = std::make_shared<attrappe::Raster>();
    std::shared_ptr<attrappe::Empfaenger> empf = std::make_shared<attrappe::Empfaenger>();

    void SetUp() override { mal->SetzeRaster(raster); }

    // The entry takes the receiver that empf holds at this moment. A test that wants another one
    // must replace empf before adding entries.
    std::shared_ptr<Verschiebbar> eintrag(const std::string& name, std::shared_ptr<Geo> g) {
        auto v = std::make_shared<Verschiebbar>();
        v->Objekt = std::move(g);
        v->Name = name;
        v->Empfaenger = empf;
        mal->Klickbar.push_back(v);
        return v;
    }
    std::shared_ptr<attrappe::Feld> feld(const std::string& name, std::int64_t x, std::int64_t y, std::int64_t w,
                                         std::int64_t h) {
        auto f = std::make_shared<attrappe::Feld>(x, y, w, h);
        eintrag(name, f);
        return f;
    }
    void tippe(float x, float y) { mal->Tapped({x, y}); }
    void ziehe(float x, float y) {
        ZiehEreignis e;
        e.X = x;
        e.Y = y;
        mal->Dragged(e);
    }
    // Hands over the log and leaves it empty, so each comparison covers only the calls since the
    // last one.
    Anrufe nimm() { return std::exchange(empf->anrufe, {}); }
};

TEST_F(ZeigerTest, ATapGoesToTheLatestEntryAndAGrabToTheEarliest) {
    feld("alt", 0, 0, 50, 50);
    feld("neu", 10, 10, 50, 50);
    // Cell 20, 20 lies in both fields, so only the search order decides: a tap takes the entry
    // added last, a drag the one added first.
    tippe(20, 20);
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt neu 10 10", "Losgelassen neu 10 10"}));
    ziehe(20, 20);
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt alt 0 0"}));
}

TEST_F(ZeigerTest, ATapCallsBothReceiverOperationsWithTheShapesPositionAndRedrawsNothing) {
    for (bool antwort : {true, false}) {
        // A tap ignores both answers: even after a refused first call the release call follows.
        // For a drag the same answers decide whether it goes on.
        empf->angeklickt = empf->losgelassen = antwort;
        auto f = feld("f", 100, 50, 20, 20);
        raster->auffrischungen = 0;
        tippe(105.5f, 60.2f);
        EXPECT_EQ(nimm(), (Anrufe{"Angeklickt f 100 50", "Losgelassen f 100 50"}));
        EXPECT_EQ(raster->auffrischungen, 0);
        EXPECT_EQ(f->X, 100);
        mal->Klickbar.clear();
    }
}

TEST_F(ZeigerTest, TheReleaseCallSeesAPositionTheFirstCallChanged) {
    struct Schieber : attrappe::Empfaenger {
        std::shared_ptr<Geo> g;
        bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
            // The shape moves during the first call, so the release call reports 11 only if the
            // position is read afresh between the two.
            g->SetX(x + 1);
            return attrappe::Empfaenger::MitMausAngeklickt(n, x, y);
        }
    };
    auto s = std::make_shared<Schieber>();
    // Must come before feld, which stores empf in the entry.
    empf = s;
    s->g = feld("f", 10, 10, 5, 5);
    tippe(11, 11);
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt f 10 10", "Losgelassen f 11 10"}));
}

TEST_F(ZeigerTest, PointerCellsAreTruncatedQuotientsAtTheCurrentZoom) {
    struct Fall {
        float zoom, x, y;
        std::int64_t cx, cy;
    } faelle[] = {
        {2.0f, 7.9f, 3.0f, 3, 1},
        {0.5f, 7.9f, 3.0f, 15, 6},
        {1.0f, -0.5f, 0.5f, 0, 0},
        {1.0f, -2.5f, 4.0f, -2, 4},
    };
    // A point stands in the expected cell, and the two calls show that the tap reached it. At zoom
    // 2, 7.9 / 2 = 3.95 gives 3; -0.5 gives 0 and -2.5 gives -2, where rounding down would give -1
    // and -3.
    for (const auto& f : faelle) {
        mal->Klickbar.clear();
        eintrag("p", std::make_shared<Punkt>(f.cx, f.cy));
        mal->Zoom = f.zoom;
        tippe(f.x, f.y);
        EXPECT_EQ(nimm().size(), 2u) << "zoom " << f.zoom << " at " << f.x << "," << f.y;
    }
}

TEST_F(ZeigerTest, ADraggedShapeKeepsItsGrabOffset) {
    auto f = feld("f", 100, 50, 20, 20);
    // The first drag event only grabs: it stores the offset 110 - 100 = 10 and moves nothing. The
    // next one places the shape at 200 - 10 = 190.
    ziehe(110, 60);
    EXPECT_TRUE(mal->Dragging);
    EXPECT_EQ(mal->DragX, 10);
    EXPECT_EQ(mal->DragY, 10);
    ziehe(200, 100);
    EXPECT_EQ(f->X, 190);
    EXPECT_EQ(f->Y, 90);
    // The receiver is asked before the move, so it gets the old position.
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt f 100 50", "Verschoben f 100 50"}));
    EXPECT_EQ(raster->auffrischungen, 2) << "the grab and the step each redraw";
}

TEST_F(ZeigerTest, ARefusedGrabIsAskedAgainOnTheNextDragEventAndTakesItsOffsetThen) {
    auto f = feld("f", 100, 50, 20, 20);
    empf->angeklickt = false;
    ziehe(90, 60); // empty board: nothing asked
    ziehe(101, 51);
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(raster->auffrischungen, 0);
    empf->angeklickt = true;
    // The offset comes from this event, 105 - 100 = 5, not from the refused one at 101.
    ziehe(105, 55);
    EXPECT_TRUE(mal->Dragging);
    EXPECT_EQ(mal->DragX, 5);
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt f 100 50", "Angeklickt f 100 50"}));
    EXPECT_EQ(f->X, 100);
}

TEST_F(ZeigerTest, ARefusedStepLeavesShapeAndLastEventAlone) {
    auto f = feld("f", 100, 50, 20, 20);
    ziehe(110, 60);
    empf->verschoben = false;
    ziehe(150, 60);
    EXPECT_EQ(f->X, 100);
    // The refused event is not stored, so a release now would use the grab event at 110. The
    // offset also stays 10, which puts the next step at 170 - 10 = 160.
    EXPECT_EQ(mal->DragEv->X, 110);
    empf->verschoben = true;
    ziehe(170, 80);
    EXPECT_EQ(f->X, 160);
    EXPECT_EQ(f->Y, 70);
}

TEST_F(ZeigerTest, ShapesFollowThePointerToNegativeCells) {
    auto f = feld("f", 0, 0, 10, 10);
    ziehe(2, 2);
    // The offset is 2 in both directions: -2.5 is cut to -2, giving -4, and -30 gives -32.
    ziehe(-2.5f, -30.f);
    EXPECT_EQ(f->X, -4);
    EXPECT_EQ(f->Y, -32);
}

TEST_F(ZeigerTest, APrimaryReleaseOverTheSurfaceEndsTheDragWithoutATapRouting) {
    auto f = feld("f", 100, 50, 20, 20);
    ziehe(110, 60);
    ziehe(111, 60);
    raster->auffrischungen = 0;
    // DragEnd makes the release call but leaves Dragging set. The tap that follows sees the flag,
    // clears it and asks no receiver; without it the same release would also count as a click.
    mal->DragEnd();
    tippe(111, 60);
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt f 100 50", "Verschoben f 100 50", "Losgelassen f 101 50"}));
    EXPECT_EQ(f->X, 101) << "placed again at the last accepted event";
    EXPECT_EQ(raster->auffrischungen, 1);
    tippe(111, 60);
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt f 101 50", "Losgelassen f 101 50"}));
}

TEST_F(ZeigerTest, AReleaseElsewhereLeavesTheDragRunningForTheNextGesture) {
    auto f = feld("f", 100, 50, 20, 20);
    feld("g", 300, 300, 20, 20);
    ziehe(110, 60);
    mal->DragEnd(); // released over the bar: no tap follows
    // Without the tap the flag stays set, so the next drag event continues with the old entry and
    // offset and searches for no new one: 310 - 10 = 300.
    EXPECT_TRUE(mal->Dragging);
    nimm();
    ziehe(310, 310); // over another entry: still moves the first one
    EXPECT_EQ(nimm(), (Anrufe{"Verschoben f 100 50"}));
    EXPECT_EQ(f->X, 300);
    tippe(5, 5);
    EXPECT_FALSE(mal->Dragging);
    EXPECT_TRUE(nimm().empty()) << "that tap only ends the drag";
}

TEST_F(ZeigerTest, AReleaseRefusedDoesNothingAndAReleaseAfterAZoomChangeUsesTheNewZoom) {
    auto f = feld("f", 100, 50, 20, 20);
    ziehe(110, 60);
    empf->losgelassen = false;
    raster->auffrischungen = 0;
    // A refusal keeps the drag and its last event, so the second DragEnd below can still place the
    // shape.
    mal->DragEnd();
    EXPECT_EQ(raster->auffrischungen, 0);
    empf->losgelassen = true;
    mal->Zoom = 2.0f;
    mal->DragEnd();
    // The event is stored in pointer units and divided only now: 110 / 2 = 55 and 60 / 2 = 30,
    // each minus the offset 10.
    EXPECT_EQ(f->X, 45); // cell 55 of the grab event minus the offset 10
    EXPECT_EQ(f->Y, 20);
}

TEST_F(ZeigerTest, WithDrawingOffDragsMoveButNeverRedraw) {
    auto f = feld("f", 100, 50, 20, 20);
    mal->Zeichnen = false;
    ziehe(110, 60);
    ziehe(120, 60);
    mal->DragEnd();
    EXPECT_EQ(f->X, 110);
    EXPECT_EQ(raster->auffrischungen, 0);
    // The release must leave the flag as it found it, or drawing would be switched on behind the
    // caller's back.
    EXPECT_FALSE(mal->Zeichnen.load());
}

TEST_F(ZeigerTest, ADragThatGrabbedNothingEndsWithAnOrdinaryTap) {
    feld("f", 100, 50, 20, 20);
    ziehe(10, 10);
    mal->DragEnd();
    // Dragging was never set, so this tap has no drag to end and is routed as usual.
    tippe(105, 55);
    EXPECT_EQ(nimm().size(), 2u);
}

TEST_F(ZeigerTest, AWipeEndsADragInProgress) {
    feld("f", 100, 50, 20, 20);
    ziehe(110, 60);
    mal->Abwischen();
    // Column 130 is outside the shape, so this event can start no new grab; a drag still running
    // would have logged a move here.
    ziehe(130, 60);
    mal->DragEnd();
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(nimm(), (Anrufe{"Angeklickt f 100 50"}));
}

TEST_F(ZeigerTest, ExtremeOffsetsWrapInsteadOfOverflowing) {
    auto max = std::numeric_limits<std::int64_t>::max();
    auto f = std::make_shared<attrappe::Feld>(max, max, 1, 1);
    struct Alles : Punkt {
        // Contains every cell, so the grab succeeds although the shape stands at the far end of
        // the range.
        bool IstEnthalten(std::int64_t, std::int64_t) const override { return true; }
    };
    auto g = std::make_shared<Alles>();
    g->X = std::numeric_limits<std::int64_t>::min();
    eintrag("g", g);
    ziehe(5, 5); // offset 5 - INT64_MIN wraps
    ziehe(6, 5);
    // The offset 5 + 2^63 wraps to INT64_MIN + 5. Then 6 minus that is 1 + 2^63, which wraps to
    // INT64_MIN + 1: one cell on, as the pointer moved.
    EXPECT_EQ(g->X, std::numeric_limits<std::int64_t>::min() + 1);
}

TEST_F(ZeigerTest, TheWheelStepsTheZoomFieldByTheSignOfDY) {
    struct Feld : ZoomfeldInterface {
        std::string t;
        std::string Text() const override { return t; }
        // Only stores the text and does not call OnChanged, so the recorded words come from the
        // surface calling the handler itself.
        void SetText(const std::string& s) override { t = s; }
    };
    auto zf = std::make_shared<Feld>();
    std::vector<std::string> gesehen;
    zf->OnChanged = [&](const std::string& s) { gesehen.push_back(s); };
    mal->SetzeZoomfeld(zf);
    // Only a DY above zero means minus. Zero and NaN both fail that comparison and step up like a
    // negative DY.
    for (float dy : {10.f, 0.5f, 0.f, -10.f, std::nanf("")}) {
        RollEreignis e;
        e.DY = dy;
        mal->Scrolled(e);
    }
    EXPECT_EQ(gesehen, (std::vector<std::string>{"minus", "minus", "plus", "plus", "plus"}));
    mal->SetzeZoomfeld(nullptr);
    mal->Scrolled({}); // no field: nothing happens
}

TEST(Verschiebbar, TextFormJoinsNameShapeAndReceiver) {
    struct Benannt : Punkt, Textform {
        std::string String() const override { return "Stern"; }
    };
    Verschiebbar v;
    v.Name = "eins";
    v.Objekt = std::make_shared<Benannt>();
    v.Empfaenger = std::make_shared<attrappe::Empfaenger>();
    // A shape with a text form of its own shows it; the plain point below falls back to the word
    // Geo, as the receiver does to MausInterface.
    EXPECT_EQ(v.String(), "Verschiebbar: eins Stern MausInterface");
    v.Objekt = std::make_shared<Punkt>();
    EXPECT_EQ(v.String(), "Verschiebbar: eins Geo MausInterface");
}

} // namespace
