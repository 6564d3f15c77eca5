// Where the cells taken over took another value: the box that uebernimm hands back and the
// parts inside it, held against the cells compared one by one, and a picture updated only at
// those parts against the picture computed whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "wirkpult/Bereich.hpp"
#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Malflaeche.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/flaeche/Innen.hpp"

using namespace wirkpult;

namespace {

constexpr std::uint32_t schwarz = 0xff000000u;
constexpr std::uint32_t weiss = 0xffffffffu;

bool inTeil(const Bildrechnung& r, std::int64_t x, std::int64_t y) {
    for (std::size_t i = 0; i < r.geaenderteTeileAnzahl(); ++i) {
        const Bereich& t = r.geaenderteTeile()[i];
        if (t.schneidet({x, y, x, y})) return true;
    }
    return false;
}

// A board with two shapes, taken over whole; each case changes a copy and takes over `nur`.
struct Teile : ::testing::Test {
    std::unique_ptr<Matrix> alt = std::make_unique<Matrix>(), neu = std::make_unique<Matrix>();
    Bildrechnung rechnung;

    void SetUp() override {
        Rechteck(50, 50, 60, 60).Zeichnen(*alt);
        Rechteck(200, 300, 30, 90).Zeichnen(*alt);
        rechnung.uebernimm(*alt, 1.0f);
        *neu = *alt;
    }

    // f(x, y) for each cell of nur that differs, the frame columns aside (black whatever they
    // hold); f returns false to stop.
    template <class F>
    void jedeGeaenderteZelle(const Bereich& nur, F f) const {
        for (std::int64_t x = std::max<std::int64_t>(nur.x0, 1); x <= std::min<std::int64_t>(nur.x1, Breite - 2); ++x)
            for (std::int64_t y = std::max<std::int64_t>(nur.y0, 0); y <= std::min<std::int64_t>(nur.y1, Hoehe - 1);
                 ++y)
                if (alt->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] !=
                        neu->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] &&
                    !f(x, y))
                    return;
    }

    // The box of the cells of nur that differ.
    Bereich erwartet(const Bereich& nur) const {
        Bereich b;
        jedeGeaenderteZelle(nur, [&](std::int64_t x, std::int64_t y) {
            b = b.mit({x, y, x, y});
            return true;
        });
        return b;
    }

    // Takes nur over and checks the box and that the parts hold every changed cell within it;
    // the cells the parts cover.
    std::int64_t pruefe(const Bereich& nur) {
        const Bereich soll = erwartet(nur);
        const Bereich ist = rechnung.uebernimm(*neu, 1.0f, nur);
        EXPECT_EQ(ist, soll);
        EXPECT_LE(rechnung.geaenderteTeileAnzahl(), Bildrechnung::hoechstensTeile);
        EXPECT_EQ(rechnung.geaenderteTeileAnzahl() == 0, soll.leer());
        std::int64_t zellen = 0;
        for (std::size_t i = 0; i < rechnung.geaenderteTeileAnzahl(); ++i) {
            const Bereich& t = rechnung.geaenderteTeile()[i];
            EXPECT_EQ(t.mit(ist), ist) << "a part outside the box";
            zellen += t.zellen();
        }
        jedeGeaenderteZelle(nur, [&](std::int64_t x, std::int64_t y) {
            if (inTeil(rechnung, x, y)) return true;
            ADD_FAILURE() << "cell (" << x << ", " << y << ") changed outside every part";
            return false;
        });
        return zellen;
    }
};

TEST_F(Teile, AWipeWithTheSameShapesAgainChangesNothing) {
    *neu = Matrix{};
    Rechteck(50, 50, 60, 60).Zeichnen(*neu);
    Rechteck(200, 300, 30, 90).Zeichnen(*neu);
    EXPECT_EQ(pruefe(Bereich::brett()), 0);
}

TEST_F(Teile, AMovedOutlineIsItsEdgesNotTheBoxAroundBothPlaces) {
    *neu = Matrix{};
    Rechteck(70, 50, 60, 60).Zeichnen(*neu); // 20 cells to the right
    Rechteck(200, 300, 30, 90).Zeichnen(*neu);
    const std::int64_t zellen = pruefe(Bereich::brett());
    const Bereich kasten = erwartet(Bereich::brett());
    EXPECT_EQ(kasten, (Bereich{50, 50, 130, 110}));
    EXPECT_GT(rechnung.geaenderteTeileAnzahl(), 1u);
    EXPECT_LT(zellen * 4, kasten.zellen()); // a fraction of the box
}

TEST_F(Teile, CasesOfWhereAndWhatChanged) {
    struct Fall {
        const char* name;
        Bereich nur;
        Bereich geaendert; // cells set in the copy
    };
    const Fall faelle[] = {
        {"the frame columns, black whatever they hold", Bereich::brett(), {0, 0, 0, 499}},
        {"the right frame column", Bereich::brett(), {399, 10, 399, 20}},
        {"a corner of the board", Bereich::brett(), {1, 0, 1, 0}},
        {"the far corner", Bereich::brett(), {398, 499, 398, 499}},
        {"a part taken over alone", {100, 100, 200, 200}, {120, 130, 150, 131}},
        {"changes outside the part stay unseen", {100, 100, 200, 200}, {300, 300, 310, 310}},
        {"a part reaching past the board", {-5, -5, 10, 10}, {0, 0, 3, 3}},
        {"a part past the board's far edges", {390, 490, 1000, 1000}, {395, 495, 399, 499}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        SetUp();
        for (std::int64_t x = f.geaendert.x0; x <= f.geaendert.x1; ++x)
            for (std::int64_t y = f.geaendert.y0; y <= f.geaendert.y1; ++y) neu->setzePunkt(x, y);
        pruefe(f.nur);
    }
}

TEST_F(Teile, ManyScatteredChangesGiveTheBoxAlone) {
    std::mt19937 zufall(11);
    for (auto& spalte : neu->Punkte)
        for (bool& b : spalte) b = (zufall() & 7) == 0;
    pruefe(Bereich::brett());
    ASSERT_EQ(rechnung.geaenderteTeileAnzahl(), 1u);
    EXPECT_EQ(rechnung.geaenderteTeile()[0], erwartet(Bereich::brett()));
}

// The window's way of updating its picture: take over what the surface marked as changed, then
// write the pixels of the parts alone. Over wipes with shapes moved or not, and changes of a
// few cells, at zooms and sizes where a cell is many pixels, one or none; with a wipe's
// record of where the matrix may hold set cells (the shapes' boxes and the cells changed since),
// or without one. The cells a few-cell change set outside every shape are cleared by the next
// wipe though the record does not reach them: the picture knows where its own cells are set.
TEST(TeileImBild, APictureUpdatedAtThePartsIsThePictureComputedWhole) {
    std::mt19937 zufall(5);
    const auto zahl = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    for (const auto& [zoom, breite, hoehe, mitAufzeichnung] :
         {std::tuple{1.0f, 400, 500, false}, std::tuple{2.7f, 1912, 1031, false}, std::tuple{0.5f, 300, 260, false},
          std::tuple{29.9f, 797, 601, false}, std::tuple{1.0f, 400, 500, true}, std::tuple{2.7f, 1912, 1031, true}}) {
        SCOPED_TRACE(std::to_string(zoom) + (mitAufzeichnung ? " with the record" : ""));
        const std::size_t n = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe);
        std::vector<std::uint32_t> teils(n), ganz(n);
        auto m = std::make_unique<Matrix>();
        std::vector<Rechteck> formen;
        for (int i = 0; i < 12; ++i) formen.emplace_back(zahl(-20, 400), zahl(-20, 500), zahl(1, 80), zahl(1, 80));
        Bildrechnung rechnung;
        rechnung.uebernimm(*m, zoom);
        rechnung.fuelle(teils.data(), static_cast<std::size_t>(breite), breite, hoehe, schwarz, weiss);
        Bereich belegbar = Bereich::brett(); // where m may hold set cells, as a surface records it
        for (int runde = 0; runde < 30; ++runde) {
            Bereich nur = Bereich::brett();
            if (runde % 3 == 2) {
                // A few cells, taken over as a part.
                nur = {zahl(0, 390), zahl(0, 490), 0, 0};
                nur.x1 = nur.x0 + zahl(0, 9);
                nur.y1 = nur.y0 + zahl(0, 9);
                for (std::int64_t x = nur.x0; x <= nur.x1; ++x)
                    for (std::int64_t y = nur.y0; y <= nur.y1; ++y)
                        m->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = (zufall() & 1) != 0;
                belegbar = belegbar.mit(nur);
            } else {
                // A wipe and every shape again, now and then one of them elsewhere.
                if (runde % 3 == 0) formen[static_cast<std::size_t>(zahl(0, 11))].SetX(zahl(-20, 400));
                *m = Matrix{};
                belegbar = {};
                for (const auto& f : formen) {
                    f.Zeichnen(*m);
                    belegbar = belegbar.mit({f.X, f.Y, f.X + f.Breite, f.Y + f.Hoehe}); // an outline's box
                }
            }
            rechnung.uebernimm(*m, zoom, nur, mitAufzeichnung ? belegbar : Bereich::brett());
            for (std::size_t i = 0; i < rechnung.geaenderteTeileAnzahl(); ++i)
                rechnung.fuelle(teils.data(), static_cast<std::size_t>(breite), breite, hoehe, schwarz, weiss,
                                rechnung.pixelVon(rechnung.geaenderteTeile()[i], breite, hoehe));
            Bildrechnung ganze;
            ganze.uebernimm(*m, zoom);
            ganze.fuelle(ganz.data(), static_cast<std::size_t>(breite), breite, hoehe, schwarz, weiss);
            ASSERT_TRUE(teils == ganz) << "round " << runde;
        }
    }
}

// A wipe recorded only where the new shapes are: the cells the picture held elsewhere (an
// earlier shape, a few cells set alone) still go, as the picture tracks where its own cells are
// set; a record that reaches nothing clears all of them.
TEST(TeileImBild, AWipeRecordedWhereTheNewShapesAreClearsTheCellsHeldElsewhere) {
    constexpr int breite = 400, hoehe = 500;
    const std::size_t n = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe);
    std::vector<std::uint32_t> teils(n), ganz(n);
    auto m = std::make_unique<Matrix>();
    Rechteck(50, 50, 60, 60).Zeichnen(*m);
    Bildrechnung rechnung;
    rechnung.uebernimm(*m, 1.0f);
    rechnung.fuelle(teils.data(), breite, breite, hoehe, schwarz, weiss);
    const auto schritt = [&](const Bereich& nur, const Bereich& belegbar) {
        const Bereich b = rechnung.uebernimm(*m, 1.0f, nur, belegbar);
        for (std::size_t i = 0; i < rechnung.geaenderteTeileAnzahl(); ++i)
            rechnung.fuelle(teils.data(), breite, breite, hoehe, schwarz, weiss,
                            rechnung.pixelVon(rechnung.geaenderteTeile()[i], breite, hoehe));
        Bildrechnung ganze;
        ganze.uebernimm(*m, 1.0f);
        ganze.fuelle(ganz.data(), breite, breite, hoehe, schwarz, weiss);
        EXPECT_TRUE(teils == ganz);
        return b;
    };
    // Nothing changed, the shape recorded where it is.
    EXPECT_TRUE(schritt(Bereich::brett(), {50, 50, 110, 110}).leer());
    // A few cells far from the shape, taken over as a part.
    const Bereich wenige{300, 20, 305, 22};
    for (std::int64_t x = wenige.x0; x <= wenige.x1; ++x)
        for (std::int64_t y = wenige.y0; y <= wenige.y1; ++y) m->setzePunkt(x, y);
    EXPECT_EQ(schritt(wenige, Bereich::brett()), wenige);
    // A wipe and the shape 20 cells to the right, recorded where it is.
    *m = Matrix{};
    Rechteck(70, 50, 60, 60).Zeichnen(*m);
    EXPECT_EQ(schritt(Bereich::brett(), {70, 50, 130, 110}), (Bereich{50, 20, 305, 110}));
    // The same again: nothing to take over.
    EXPECT_TRUE(schritt(Bereich::brett(), {70, 50, 130, 110}).leer());
    // A wipe to a clear board, with a record that reaches nothing.
    *m = Matrix{};
    EXPECT_EQ(schritt(Bereich::brett(), {}), (Bereich{70, 50, 130, 110}));
}

// The surface's own records of where cells changed and where its matrix may hold set cells,
// as the window's painting takes them: over a learner's operations in random order (shapes
// added, moved and removed, stamps, wipes, a full redraw, cells set straight into the matrix
// and then a Repaint), one or a few between two pictures, the picture updated at the parts is
// always the matrix's.
TEST(TeileImBild, TheSurfacesRecordsKeepThePictureOfItsMatrix) {
    constexpr int breite = 400, hoehe = 500;
    const std::size_t n = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe);
    std::vector<std::uint32_t> teils(n), ganz(n);
    std::mt19937 zufall(17);
    const auto zahl = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    auto mal = NewMalflaeche();
    auto rechnung = std::make_unique<Bildrechnung>();
    ASSERT_TRUE(mal->innen().versucheSchnappe(*rechnung, std::chrono::seconds(1)));
    rechnung->fuelle(teils.data(), breite, breite, hoehe, schwarz, weiss);
    std::vector<std::shared_ptr<Geo>> formen;
    for (int runde = 0; runde < 300; ++runde) {
        switch (zahl(0, 9)) {
        case 0:
        case 1: formen.push_back(mal->NeuesRechteck(zahl(-10, 390), zahl(-10, 490), zahl(1, 60), zahl(1, 60))); break;
        case 2: formen.push_back(mal->NeuerKreis(zahl(0, 380), zahl(0, 480), zahl(1, 30))); break;
        case 3: mal->MaleKreis(zahl(0, 399), zahl(0, 499), zahl(0, 8)); break;
        case 4:
            if (!formen.empty())
                mal->VerschiebeObjektNach(
                    formen[static_cast<std::size_t>(zahl(0, static_cast<int>(formen.size()) - 1))], zahl(0, 380),
                    zahl(0, 480));
            break;
        case 5:
            if (!formen.empty()) {
                mal->LoescheObjekt(formen.back());
                formen.pop_back();
            }
            break;
        case 6:
        case 7:
            mal->Abwischen();
            formen.clear();
            break;
        case 8: mal->NeuZeichen(); break;
        case 9:
            mal->Matrix->setzePunkt(zahl(0, 399), zahl(0, 499));
            mal->Repaint();
            break;
        }
        // Now and then a few operations before the next picture, as a wipe and the shapes drawn
        // anew come in one go.
        if (zahl(0, 2) == 0) continue;
        Bereich geaendert;
        ASSERT_TRUE(mal->innen().versucheSchnappe(*rechnung, std::chrono::seconds(1), &geaendert));
        for (std::size_t i = 0; i < rechnung->geaenderteTeileAnzahl(); ++i)
            rechnung->fuelle(teils.data(), breite, breite, hoehe, schwarz, weiss,
                             rechnung->pixelVon(rechnung->geaenderteTeile()[i], breite, hoehe));
        auto ganze = std::make_unique<Bildrechnung>();
        ganze->uebernimm(*mal->Matrix, 1.0f);
        ganze->fuelle(ganz.data(), breite, breite, hoehe, schwarz, weiss);
        ASSERT_TRUE(teils == ganz) << "round " << runde;
    }
}

} // namespace
