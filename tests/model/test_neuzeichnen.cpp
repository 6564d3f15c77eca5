// The surface redraws only where a change touched the board; the picture must stay exactly
// what a full redraw of everything listed gives, over random boards and changes, overlapping
// shapes, the paint layer, draggable entries, learners' own shapes and lists changed from
// outside included. Also the operations that come with it: shapes handed back, texts changed
// in place, the shape at a cell, the paint layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "referenz/Formen.hpp"
#include "tests/Sanitizerlauf.hpp"
#include "wirkpult/Wirkpult.hpp"
#include "wirkpult/flaeche/Formindex.hpp"
#include "wirkpult/flaeche/Innen.hpp"

#include "Attrappen.hpp"
#include "Pruefbrett.hpp"

using namespace wirkpult;

namespace {

// A learner's shape: a plus sign of five cells around its position.
struct Plus : Punkt {
    Plus(std::int64_t x, std::int64_t y) : Punkt(x, y) {}
    // Reaches two cells to each side, so a plus at (10, 10) covers 8 to 12 on both axes. Only this
    // method tells so; a redraw that took the shape for the single point it derives from would
    // leave cells behind.
    void Zeichnen(Matrix& m) const override {
        for (int d = -2; d <= 2; ++d) {
            m.setzePunkt(X + d, Y);
            m.setzePunkt(X, Y + d);
        }
    }
};

// Under the sanitizers each step costs ten times as much; fewer boards show the same.
#if WIRKPULT_UNTER_SANITIZER
constexpr unsigned bretter = 2;
#else
constexpr unsigned bretter = 6;
#endif

class Zufallsbrett {
public:
    explicit Zufallsbrett(unsigned saat) : zufall_(saat) {}

    std::int64_t zahl(std::int64_t von, std::int64_t bis) {
        return std::uniform_int_distribution<std::int64_t>(von, bis)(zufall_);
    }
    // A shape of any kind, now and then one far off the board or of an extreme size.
    std::shared_ptr<Geo> form() {
        const std::int64_t x = zahl(-40, 440), y = zahl(-40, 540);
        switch (zahl(0, 10)) {
        case 0: return std::make_shared<Punkt>(x, y);
        case 1: return NewKreis(x, y, zahl(0, 9) == 0 ? zahl(-5, 3000) : zahl(-2, 40));
        case 2: return NewRechteck(x, y, zahl(-30, 80), zahl(-30, 80));
        case 3:
            return NewText(x, y, std::string(static_cast<std::size_t>(zahl(0, 6)), static_cast<char>(zahl(32, 127))));
        case 4: return NewLinie(x, y, zahl(-100, 500), zahl(-100, 600));
        case 5: return std::make_shared<Plus>(x, y);
        case 6: return NewVollesRechteck(x, y, zahl(-10, 30), zahl(-10, 30));
        case 7: return NewVollerKreis(x, y, zahl(-2, 25));
        case 8: return NewMittelkreis(x, y, zahl(-2, 40));
        case 9: return NewVollerMittelkreis(x, y, zahl(0, 19) ? zahl(-2, 25) : INT64_MAX);
        default: return NewKreis(zahl(0, 1) ? INT64_MAX - 3 : INT64_MIN, y, 20);
        }
    }

    std::mt19937 zufall_;
};

// Everything listed drawn afresh, with the paint layer under it.
Matrix ganzGezeichnet(const Malflaeche& mal, const Matrix& schicht) {
    // Works on a copy of the layer, so the caller's stays free of shapes and can serve again at
    // the next step.
    Matrix m = schicht;
    for (const auto& o : mal.Objekte)
        if (o) o->Zeichnen(m);
    for (const auto& v : mal.Klickbar)
        if (v && v->Objekt) v->Objekt->Zeichnen(m);
    return m;
}

std::string unterschied(const Matrix& ist, const Matrix& soll) {
    if (ist.Punkte == soll.Punkte) return "";
    int n = 0;
    std::string s;
    for (std::int64_t x = 0; x < Breite; ++x)
        for (std::int64_t y = 0; y < Hoehe; ++y)
            if (ist.Punkte[x][y] != soll.Punkte[x][y] && n++ < 5)
                s += "(" + std::to_string(x) + "," + std::to_string(y) +
                     (ist.Punkte[x][y] ? " too many) " : " missing) ");
    return n == 0 ? "" : std::to_string(n) + " cells differ: " + s;
}

void ziehe(Malflaeche& mal, float x, float y) {
    ZiehEreignis e;
    e.X = x;
    e.Y = y;
    mal.Dragged(e);
}

TEST(Neuzeichnen, ThePictureAfterEachChangeIsWhatAFullRedrawGives) {
    for (unsigned saat = 1; saat <= bretter; ++saat) {
        Zufallsbrett z(saat);
        auto mal = NewMalflaeche();
        mal->SetzeRaster(std::make_shared<attrappe::Raster>());
        Matrix schicht{};
        std::vector<std::shared_ptr<Geo>> gelegt;
        for (int i = 0; i < 150; ++i) {
            gelegt.push_back(z.form());
            mal->Hinzu(gelegt.back());
        }
        for (int i = 0; i < 4; ++i)
            gelegt.push_back(mal->NeuesElementHinzu("e", NewRechteck(z.zahl(0, 380), z.zahl(0, 480), 15, 15))->Objekt);
        for (int schritt = 0; schritt < 250; ++schritt) {
            const auto o = gelegt[static_cast<std::size_t>(z.zahl(0, static_cast<std::int64_t>(gelegt.size()) - 1))];
            std::string was;
            switch (z.zahl(0, 11)) {
            case 0:
            case 1:
            case 2:
            case 3:
                was = "move";
                mal->VerschiebeObjektNach(o, z.zahl(-50, 450), z.zahl(-50, 550));
                break;
            case 4:
                was = "remove";
                mal->LoescheObjekt(o);
                break;
            case 5:
                was = "add";
                gelegt.push_back(z.form());
                mal->Hinzu(gelegt.back());
                break;
            case 6:
                was = "change a text";
                if (auto t = std::dynamic_pointer_cast<Text>(o))
                    mal->AendereText(t, std::string(static_cast<std::size_t>(z.zahl(0, 9)), 'W'));
                break;
            case 7: {
                was = "paint";
                const std::int64_t x1 = z.zahl(-20, 420), y1 = z.zahl(-20, 520), x2 = z.zahl(-20, 420),
                                   y2 = z.zahl(-20, 520);
                mal->MaleLinie(x1, y1, x2, y2);
                mal->Male(x2, y1);
                referenz::linie(x1, y1, x2, y2, referenz::in(schicht));
                schicht.setzePunkt(x2, y1);
                break;
            }
            case 8: {
                was = "drag";
                if (mal->Klickbar.empty()) break;
                const auto v = mal->Klickbar[static_cast<std::size_t>(
                    z.zahl(0, static_cast<std::int64_t>(mal->Klickbar.size()) - 1))];
                const float x = static_cast<float>(v->Objekt->GetX()) + 3,
                            y = static_cast<float>(v->Objekt->GetY()) + 3;
                ziehe(*mal, x, y);
                ziehe(*mal, x + static_cast<float>(z.zahl(-30, 30)), y + static_cast<float>(z.zahl(-30, 30)));
                mal->DragEnd();
                mal->Tapped({x, y});
                break;
            }
            case 9:
                was = "drawing off, changes, on";
                mal->SetZeichnen(false);
                mal->VerschiebeObjektNach(o, z.zahl(0, 400), z.zahl(0, 500));
                gelegt.push_back(z.form());
                mal->Hinzu(gelegt.back());
                mal->SetZeichnen(true);
                break;
            case 10: {
                was = "a list changed from outside, then a move";
                {
                    std::lock_guard l(mal->sperre);
                    mal->Objekte.push_back(z.form());
                }
                mal->VerschiebeObjektNach(o, z.zahl(0, 400), z.zahl(0, 500));
                break;
            }
            default:
                was = "move a shape that is not listed";
                mal->VerschiebeObjektNach(NewKreis(1, 1, 1), 100, 100);
                break;
            }
            const std::string d = unterschied(*mal->Matrix, ganzGezeichnet(*mal, schicht));
            ASSERT_EQ(d, "") << "seed " << saat << ", step " << schritt << ": " << was;
        }
    }
}

TEST(Neuzeichnen, AWipeTakesThePaintLayerAlong) {
    auto mal = NewMalflaeche();
    mal->Male(5, 5);
    mal->MaleLinie(10, 10, 20, 10);
    mal->Male(-1, 600); // off the board: nothing
    auto k = mal->NeuerKreis(30, 30, 5);
    // The circle's box now runs from -2 to 8 on both axes and takes in the stamp at (5, 5). A
    // redraw of that area has to put the stamp back from the layer.
    mal->VerschiebeObjektNach(k, 3, 3); // over the stamps: they stay under it
    EXPECT_TRUE(mal->Matrix->Punkte[5][5]);
    EXPECT_TRUE(mal->Matrix->Punkte[15][10]);
    mal->Abwischen();
    EXPECT_EQ(unterschied(*mal->Matrix, basis), "");
    // A second full redraw would bring the strokes back if the wipe had cleared only the matrix
    // and not the layer.
    mal->NeuZeichen();
    EXPECT_EQ(unterschied(*mal->Matrix, basis), "");
}

TEST(Neuzeichnen, ShapesComeBackToBeMovedChangedAndFound) {
    const auto brett = pruefbrett::Teile().baue();
    Wirkpult& wp = *brett;
    auto k = wp.NeuerKreis(10, 10, 5);
    auto r = wp.NeuesRechteck(100, 100, 20, 20);
    auto t = wp.NeuerText(50, 60, "0");
    auto p = wp.NeuerPunkt(300, 300);
    auto l = wp.NeueLinie(0, 400, 50, 450);
    ASSERT_TRUE(k && r && t && p && l);
    EXPECT_EQ(k->String(), "Kreis: 10 10 5");
    wp.VerschiebeObjektNach(k, 200, 200);
    EXPECT_TRUE(wp.Mal->Matrix->Punkte[205][200]);
    wp.AendereText(t, "12");
    EXPECT_EQ(t->String(), "Text: 50 60 12");
    // The topmost by its hit test: a draggable entry above the shapes, a later shape above an
    // earlier one.
    auto ueber = wp.NeuesRechteck(105, 105, 5, 5);
    EXPECT_EQ(wp.ObjektBei(106, 106), ueber);
    EXPECT_EQ(wp.ObjektBei(101, 101), r);
    auto griff = wp.NeuesElementHinzu("g", NewRechteck(100, 100, 3, 3));
    EXPECT_EQ(wp.ObjektBei(101, 101), griff->Objekt);
    EXPECT_EQ(wp.ObjektBei(399, 0), nullptr);
    wp.LoescheObjekt(r);
    EXPECT_EQ(wp.ObjektBei(115, 115), nullptr);
}

// Shapes that move to and fro for long, over a board crowded enough that a redraw gives up on
// the index now and then: what the index keeps of where the shapes lie stays within a bound of
// what the board holds, and the picture stays what a full redraw gives, sweeps and all.
TEST(Neuzeichnen, ShapesMovedForLongKeepTheIndexSmallAndThePictureRight) {
    auto mal = NewMalflaeche();
    mal->SetzeRaster(std::make_shared<attrappe::Raster>());
    for (int i = 0; i < 150; ++i) mal->NeuerKreis(10 + (i % 15) * 25, 10 + (i / 15) * 45, 10);
    for (int i = 0; i < 2000; ++i) mal->NeuerPunkt((i * 37) % 400, (i * 91) % 500);
    const auto balken = mal->NeuesVollesRechteck(0, 0, 40, 480);
    const auto punkt = mal->NeuerPunkt(0, 0);
    const std::size_t vorher = mal->innen().index_->eintraege();
    std::size_t hoechstens = 0;
    for (int zug = 0; zug < 20'000; ++zug) {
        const int x = zug % 720;
        mal->VerschiebeObjektNach(balken, x < 360 ? x : 719 - x, 5);
        mal->VerschiebeObjektNach(punkt, (zug * 7) % 400, (zug * 13) % 500);
        hoechstens = std::max(hoechstens, mal->innen().index_->eintraege());
        if (zug % 4999 == 0) {
            ASSERT_EQ(unterschied(*mal->Matrix, ganzGezeichnet(*mal, Matrix{})), "") << "move " << zug;
        }
    }
    // Twice the live entries, one for each of the 50 x 63 tiles and twice the bar's tiles (it
    // reaches 7 columns and 63 rows of them at most), however many moves: without the sweeps
    // every move left the bar's box in the tiles no search read.
    EXPECT_LE(hoechstens, 2 * vorher + 50 * 63 + 2 * 63 * 7) << "entries at the start: " << vorher;
    EXPECT_EQ(unterschied(*mal->Matrix, ganzGezeichnet(*mal, Matrix{})), "");
}

} // namespace
