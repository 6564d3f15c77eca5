// The drawing surface: its lists, the drawing switch, wipes and redraws, and the render rule.
#include <gtest/gtest.h>

#include "wirkpult/Bildpunkt.hpp"

#include "Attrappen.hpp"

using namespace wirkpult;

namespace {

struct MalflaecheTest : ::testing::Test {
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    std::shared_ptr<attrappe::Raster> raster = std::make_shared<attrappe::Raster>();
    void SetUp() override { mal->SetzeRaster(raster); }

    // Indexes the matrix directly with no range check, so x must lie in 0..399 and y in 0..499.
    bool gesetzt(std::int64_t x, std::int64_t y) const { return mal->Matrix->Punkte[x][y]; }
    // Adds up the bools as 0 or 1 over the whole matrix. A test that compares this total also
    // shows that no cell besides the expected ones was set.
    int gesetzteZellen() const {
        int n = 0;
        for (const auto& spalte : mal->Matrix->Punkte)
            for (bool b : spalte) n += b;
        return n;
    }
};

TEST_F(MalflaecheTest, StartsEmptyWithDrawingOnAndZoomOne) {
    EXPECT_EQ(gesetzteZellen(), 0);
    EXPECT_TRUE(mal->Objekte.empty() && mal->Tasteninteressiert.empty() && mal->Klickbar.empty());
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(mal->Selektiert, nullptr);
    EXPECT_EQ(mal->Zoom.load(), 1.0f);
    EXPECT_TRUE(mal->Zeichnen.load());
}

TEST_F(MalflaecheTest, RefreshRequestsFollowEachVisibleChangeOnly) {
    struct Fall {
        const char* was;
        void (*tue)(Malflaeche&);
        int auffrischungen;
    } faelle[] = {
        {"Hinzu while drawing", [](Malflaeche& m) { m.Hinzu(std::make_shared<Punkt>(5, 5)); }, 1},
        {"Hinzu while not drawing",
         [](Malflaeche& m) {
             // Switched through the public field, so the shape that follows is listed but neither
             // drawn nor followed by a refresh.
             m.Zeichnen = false;
             m.Hinzu(std::make_shared<Punkt>(5, 5));
         },
         0},
        {"Abwischen", [](Malflaeche& m) { m.Abwischen(); }, 1},
        {"ZureckSetzen", [](Malflaeche& m) { m.ZureckSetzen(); }, 0},
        {"NeuZeichen", [](Malflaeche& m) { m.NeuZeichen(); }, 1},
        {"AlleZeichnen", [](Malflaeche& m) { m.AlleZeichnen(); }, 0},
        {"Repaint", [](Malflaeche& m) { m.Repaint(); }, 1},
    };
    for (const auto& f : faelle) {
        // Each case gets its own surface and raster, so the counter starts afresh and the case
        // that turns drawing off cannot influence the next. The count is compared as an absolute
        // number, so attaching the raster must not ask for a refresh itself: the cases expecting 0
        // would fail.
        auto m = NewMalflaeche();
        auto r = std::make_shared<attrappe::Raster>();
        m->SetzeRaster(r);
        f.tue(*m);
        EXPECT_EQ(r->auffrischungen, f.auffrischungen) << f.was;
    }
}

TEST_F(MalflaecheTest, ShapesAddedWhileNotDrawingAppearWithTheNextRedraw) {
    mal->Zeichnen = false;
    auto p = std::make_shared<Punkt>(7, 8);
    mal->Hinzu(p);
    EXPECT_EQ(mal->Objekte.size(), 1u);
    EXPECT_FALSE(gesetzt(7, 8));
    // At zoom 1 pixel and cell coordinates coincide, so this asks the render rule about the same
    // cell (7, 8).
    EXPECT_EQ(mal->zeichnen(7, 8, 400, 500), Weiss);

    // The redraw also turns drawing back on, which is why the switch is checked again after it.
    mal->NeuZeichen();
    EXPECT_TRUE(mal->Zeichnen.load());
    EXPECT_TRUE(gesetzt(7, 8));
}

TEST_F(MalflaecheTest, AMovedShapeShowsAtItsNewPlaceOnlyAfterARedraw) {
    auto p = std::make_shared<Punkt>(10, 10);
    mal->Hinzu(p);
    // Changes the shape's own position; the matrix still holds the cell from when the shape was
    // added, until a redraw.
    p->Verschieben(5, 0);
    EXPECT_TRUE(gesetzt(10, 10));
    EXPECT_FALSE(gesetzt(15, 10));

    // Remembers which matrix was current, so the check after the redraw compares identity, not
    // cells.
    auto alt = mal->Matrix;
    mal->NeuZeichen();
    EXPECT_NE(mal->Matrix, alt) << "a redraw installs a fresh matrix";
    EXPECT_FALSE(gesetzt(10, 10));
    EXPECT_TRUE(gesetzt(15, 10));
}

TEST_F(MalflaecheTest, AlleZeichnenAddsToTheCellsAlreadySet) {
    auto p = std::make_shared<Punkt>(10, 10);
    mal->Hinzu(p);
    p->SetX(20);
    // Draws onto the current matrix without clearing it, so the cell left at (10, 10) stays beside
    // the new one at (20, 10). NeuZeichen, by contrast, starts from a fresh matrix.
    mal->AlleZeichnen();
    EXPECT_TRUE(gesetzt(10, 10));
    EXPECT_TRUE(gesetzt(20, 10));
}

TEST_F(MalflaecheTest, RedrawDrawsDraggableEntriesAfterTheShapes) {
    auto eintrag = std::make_shared<Verschiebbar>();
    eintrag->Objekt = std::make_shared<Punkt>(30, 40);
    eintrag->Empfaenger = std::make_shared<attrappe::Empfaenger>();
    // Pushed straight into the list, which draws nothing by itself; cell (30, 40) gets set by the
    // redraw. The total of 2 shows that both lists were drawn and nothing else was.
    mal->Klickbar.push_back(eintrag);
    mal->Hinzu(std::make_shared<Punkt>(1, 2));
    mal->NeuZeichen();
    EXPECT_TRUE(gesetzt(1, 2));
    EXPECT_TRUE(gesetzt(30, 40));
    EXPECT_EQ(gesetzteZellen(), 2);
}

TEST_F(MalflaecheTest, AWipeKeepsListenersAndDropsEverythingElse) {
    auto h = std::make_shared<attrappe::Hoerer>();
    mal->WillTasteninfo(h);
    mal->Hinzu(std::make_shared<Punkt>(3, 3));
    auto eintrag = std::make_shared<Verschiebbar>();
    eintrag->Objekt = std::make_shared<Punkt>(4, 4);
    eintrag->Empfaenger = std::make_shared<attrappe::Empfaenger>();
    mal->Klickbar.push_back(eintrag);
    // The entry is both listed and selected, so the wipe has to let go of it in two places.
    mal->Selektiert = eintrag;
    mal->Dragging = true;
    mal->DragX = 7;
    mal->Zoom = 2.0f;

    mal->Abwischen();
    EXPECT_EQ(gesetzteZellen(), 0);
    EXPECT_TRUE(mal->Objekte.empty());
    EXPECT_TRUE(mal->Klickbar.empty());
    EXPECT_EQ(mal->Selektiert, nullptr);
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(mal->DragX, 7) << "the grab offset stays";
    EXPECT_EQ(mal->Zoom.load(), 2.0f);

    // A key sent after the wipe proves that the listener is still registered.
    mal->taste({"A"});
    EXPECT_EQ(h->tasten, std::vector<std::string>{"A"});
}

TEST_F(MalflaecheTest, KeysReachEveryListenerInOrderOfRegistration) {
    auto a = std::make_shared<attrappe::Hoerer>();
    auto b = std::make_shared<attrappe::Hoerer>();
    std::vector<std::string> reihe;
    // The listeners write into one shared vector, held by reference, so the order between them
    // becomes visible. The vector has to outlive them.
    struct Melder : TastaturInterface {
        std::vector<std::string>& reihe;
        std::string wer;
        Melder(std::vector<std::string>& r, std::string w) : reihe(r), wer(std::move(w)) {}
        void TasteGedrueckt(const std::string& n) override { reihe.push_back(wer + n); }
    };
    auto eins = std::make_shared<Melder>(reihe, "1:");
    auto zwei = std::make_shared<Melder>(reihe, "2:");
    mal->WillTasteninfo(eins);
    mal->WillTasteninfo(zwei);
    // Registering the same listener twice is not merged: it hears the key twice, at the first and
    // at the third place.
    mal->WillTasteninfo(eins);
    mal->taste({"Space"});
    EXPECT_EQ(reihe, (std::vector<std::string>{"1:Space", "2:Space", "1:Space"}));
}

TEST_F(MalflaecheTest, AListenerRegisteredDuringDeliveryHearsFromTheNextKeyOn) {
    // Calls back into the surface while taste is still delivering, so the delivery must cope with
    // a listener list that grows under it.
    struct Anwerber : TastaturInterface {
        Malflaeche& mal;
        std::shared_ptr<attrappe::Hoerer> neu = std::make_shared<attrappe::Hoerer>();
        explicit Anwerber(Malflaeche& m) : mal(m) {}
        void TasteGedrueckt(const std::string&) override { mal.WillTasteninfo(neu); }
    };
    auto w = std::make_shared<Anwerber>(*mal);
    mal->WillTasteninfo(w);
    mal->taste({"1"});
    EXPECT_TRUE(w->neu->tasten.empty());
    // The second key makes the listener register neu once more, yet neu hears "2" a single time:
    // the first registration already counts, the second not before the next key.
    mal->taste({"2"});
    EXPECT_EQ(w->neu->tasten, std::vector<std::string>{"2"});
}

// ---- the render rule ----

TEST_F(MalflaecheTest, AnEmptyBoardIsWhiteInsideABlackFrameThatRunsOnAcrossTheRaster) {
    // A raster larger than the board, at zoom 1.
    const int w = 450, h = 560;
    for (int xx = 0; xx < w; ++xx) {
        for (int yy = 0; yy < h; ++yy) {
            // Row 499 and column 399 stay black beyond the board's corner: pixel (420, 499) is
            // black, while (420, 300) is white like the inside.
            const bool rahmen = yy == 0 || yy == 499 || xx == 0 || xx == 399;
            ASSERT_EQ(mal->zeichnen(xx, yy, w, h), rahmen ? Schwarz : Weiss) << xx << "," << yy;
        }
    }
}

// The frame's colour does not depend on the cell under it: (0, 250) is set, (0, 251) is clear, and
// both come out black.
TEST_F(MalflaecheTest, ASetCellOnTheFrameLooksLikeAClearOne) {
    mal->Hinzu(std::make_shared<Punkt>(0, 250));
    EXPECT_EQ(mal->zeichnen(0, 250, 400, 500), Schwarz);
    EXPECT_EQ(mal->zeichnen(0, 251, 400, 500), Schwarz);
}

// The cell is the pixel divided by the zoom, cut off. At 1.5, pixels 15 and 16 give 10 and 10.67,
// so cell 10, and 17 gives 11.33, so cell 11. At 0.5, pixel 10 gives cell 20 and 11 gives 22, so
// no pixel reaches 21.
TEST_F(MalflaecheTest, ZoomMapsPixelsToCellsByTruncatedSinglePrecisionQuotients) {
    // The comments name the case of their line: laid out by hand.
    // clang-format off
    struct Fall {
        float zoom;
        std::int64_t zelle;              // the set cell, on the diagonal (zelle, zelle)
        std::vector<int> schwarz, weiss; // pixel coordinates along the diagonal
    } faelle[] = {
        {1.0f, 10, {10}, {9, 11}},
        {2.0f, 10, {20, 21}, {19, 22}},
        {1.5f, 10, {15, 16}, {14, 17}}, // cells alternately 2 and 1 pixels wide
        {1.5f, 11, {17}, {16, 18}},
        {0.5f, 20, {10}, {9, 11}},       // only even cells show
        {0.5f, 21, {}, {10, 11}},
    };
    // clang-format on
    for (const auto& f : faelle) {
        auto m = NewMalflaeche();
        m->Hinzu(std::make_shared<Punkt>(f.zelle, f.zelle));
        m->Zoom = f.zoom;
        // The raster size is passed as 0 x 0, so the expected colour rests on pixel and zoom
        // alone.
        for (int p : f.schwarz) EXPECT_EQ(m->zeichnen(p, p, 0, 0), Schwarz) << f.zoom << " px " << p;
        for (int p : f.weiss) EXPECT_EQ(m->zeichnen(p, p, 0, 0), Weiss) << f.zoom << " px " << p;
    }
}

TEST_F(MalflaecheTest, AtHalfZoomTheBottomAndRightFrameLinesNeverShow) {
    mal->Zoom = 0.5f;
    for (int xx = 1; xx < 800; ++xx)
        for (int yy = 1; yy < 1000; ++yy) ASSERT_EQ(mal->zeichnen(xx, yy, 800, 1000), Weiss) << xx << "," << yy;
    EXPECT_EQ(mal->zeichnen(0, 700, 800, 1000), Schwarz);
    EXPECT_EQ(mal->zeichnen(700, 0, 800, 1000), Schwarz);
}

TEST_F(MalflaecheTest, ExtremeZoomValuesStayDefined) {
    // Zoom is a public field; values the zoom field would never set must not be undefined.
    for (float z : {0.0f, -1.0f, 1e-30f, 1e30f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
        // Dividing by these gives infinities, NaN, negative cells or values such as 1e30 that no
        // 64-bit integer holds, and converting those to an integer is undefined in C++. The colour
        // is left open; the answer just has to be one of the two.
        mal->Zoom = z;
        for (int p : {0, 1, 399, 100000}) {
            const auto c = mal->zeichnen(p, p, 0, 0);
            EXPECT_TRUE(c == Schwarz || c == Weiss);
        }
    }
}

TEST(Render, ACallbackBoundToNoSurfaceAnswersBlack) {
    // Pixel (200, 200) lies away from the frame, so black here comes from the null surface; an
    // empty surface answers white at the same pixel.
    EXPECT_EQ(zeichnenVon(nullptr, 200, 200, 400, 500), Schwarz);
    auto m = NewMalflaeche();
    EXPECT_EQ(zeichnenVon(m.get(), 200, 200, 400, 500), Weiss);
}

TEST(Render, TheSnapshotHoldsTheCellsAndZoomOfOneMoment) {
    auto m = NewMalflaeche();
    m->Hinzu(std::make_shared<Punkt>(3, 4));
    m->Zoom = 2.5f;
    Malflaeche::Schnappschuss s;
    m->Schnappe(s);
    // Wiping after the snapshot shows that it holds its own copy of the cells, not a view of the
    // live matrix.
    m->Abwischen();
    EXPECT_TRUE(s.Zellen.Punkte[3][4]);
    EXPECT_EQ(s.Zoom, 2.5f);
    EXPECT_FALSE(m->Matrix->Punkte[3][4]);
}

TEST(Render, TheGenericOperationsWorkWithoutARaster) {
    // No raster is attached here, so each call must manage without one; even after Show the
    // surface reports itself as not visible.
    auto m = NewMalflaeche();
    m->Repaint();
    m->Resize({10, 10});
    m->Show();
    EXPECT_FALSE(m->Visible());
    EXPECT_EQ(m->MinSize().W, 1);
}

} // namespace
