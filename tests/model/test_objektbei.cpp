// ObjektBei finds a shape on every cell it drew, besides the cells of its hit test: a click on a
// text's glyphs or on a circle's rim hits it. Taps and drags go by the hit test alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Pruefbrett.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;

// A learner's own shape: a cross of five cells whose hit test is its centre only.
struct Kreuz : Punkt {
    using Punkt::Punkt;
    bool IstEnthalten(std::int64_t x, std::int64_t y) const override { return x == X && y == Y; }
    void Zeichnen(Matrix& m) const override {
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) m.setzePunkt(X + dx, Y + dy);
    }
};

TEST(ObjektBei, EveryCellAShapeDrewFindsIt) {
    struct Fall {
        std::string was;
        std::shared_ptr<Geo> form;
    };
    for (const Fall& f :
         {Fall{"a text", NewText(100, 100, "Hallo")}, Fall{"an outline circle", NewKreis(150, 150, 30)},
          Fall{"a filled circle", NewVollerKreis(30, 300, 10)},
          Fall{"a circle around its centre", NewMittelkreis(300, 400, 17)}, Fall{"a line", NewLinie(5, 490, 390, 420)},
          Fall{"a shape of one's own", std::make_shared<Kreuz>(200, 20)},
          Fall{"a circle reaching off the board", NewKreis(-20, 480, 25)}}) {
        const auto brett = pruefbrett::Teile().baue();
        Wirkpult& wp = *brett;
        wp.Hinzu(f.form);
        Matrix gezeichnet{};
        f.form->Zeichnen(gezeichnet);
        int zellen = 0;
        for (std::int64_t x = 0; x < Breite; ++x)
            for (std::int64_t y = 0; y < Hoehe; ++y) {
                if (!gezeichnet.Punkte[x][y]) continue;
                ++zellen;
                ASSERT_EQ(wp.ObjektBei(x, y), f.form) << f.was << " at (" << x << ", " << y << ")";
            }
        EXPECT_GT(zellen, 0) << f.was;
    }
}

TEST(ObjektBei, TheHitTestStillCountsAndTheTopmostWins) {
    const auto brett = pruefbrett::Teile().baue();
    Wirkpult& wp = *brett;
    auto text = wp.NeuerText(10, 20, "A");      // glyph rows 12 to 19
    auto unten = wp.NeuerKreis(40, 40, 10);     // its rim passes (50, 40)
    auto oben = wp.NeuerVollerKreis(45, 35, 5); // drawn over the rim
    // The text's hit test reaches below its glyphs: those cells hit as before, and so do the
    // glyphs' own cells (the top of an A).
    EXPECT_EQ(wp.ObjektBei(10, 21), text);
    Matrix a{};
    text->Zeichnen(a);
    std::int64_t oberste = 0;
    while (oberste < 8 && !a.Punkte[12][12 + oberste]) ++oberste;
    ASSERT_LT(oberste, 8);
    EXPECT_EQ(wp.ObjektBei(12, 12 + oberste), text);
    EXPECT_EQ(wp.ObjektBei(50, 40), oben);
    wp.LoescheObjekt(oben);
    EXPECT_EQ(wp.ObjektBei(50, 40), unten);
    EXPECT_EQ(wp.ObjektBei(200, 300), nullptr);
    EXPECT_EQ(wp.ObjektBei(-1, 40), nullptr);
    EXPECT_EQ(wp.ObjektBei(INT64_MIN, INT64_MAX), nullptr);
}

} // namespace
