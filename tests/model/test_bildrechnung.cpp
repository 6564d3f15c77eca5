// The bulk picture computation against the per-pixel render rule, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/Malflaeche.hpp"

using namespace wirkpult;

namespace {

constexpr std::uint32_t schwarz = 0xff000000u;
constexpr std::uint32_t weiss = 0xffffffffu;
constexpr std::uint32_t unberuehrt = 0x12345678u; // what fuelle must not overwrite

// Random cells, frame cells included, the same on every run.
std::unique_ptr<Matrix> zufallsMatrix() {
    auto m = std::make_unique<Matrix>();
    std::mt19937 zufall(20240611);
    for (auto& spalte : m->Punkte)
        for (bool& b : spalte) b = (zufall() & 1) != 0;
    return m;
}

// The zoom the zoom field settles on for a one-decimal text: the text read as a double,
// narrowed to a float.
float zoomVon(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

struct BildTest : ::testing::Test {
    std::unique_ptr<Matrix> m = zufallsMatrix();
    Bildrechnung rechnung;
    std::vector<std::uint32_t> bild;

    // Fills a breite x hoehe picture (rows `rand` pixels longer than breite) and compares every
    // pixel with the rule; the padding must stay untouched.
    ::testing::AssertionResult gleichDerRegel(float zoom, int breite, int hoehe, int rand = 0) {
        const std::size_t abstand = static_cast<std::size_t>(breite + rand);
        bild.assign(abstand * static_cast<std::size_t>(hoehe), unberuehrt);
        rechnung.uebernimm(*m, zoom);
        rechnung.fuelle(bild.data(), abstand, breite, hoehe, schwarz, weiss);
        for (int yy = 0; yy < hoehe; ++yy)
            for (int xx = 0; xx < breite + rand; ++xx) {
                const std::uint32_t ist = bild[static_cast<std::size_t>(yy) * abstand + static_cast<std::size_t>(xx)];
                const std::uint32_t soll = xx >= breite ? unberuehrt
                                                        : (bildpunkt(*m, zoom, xx, yy) == Schwarz ? schwarz : weiss);
                if (ist != soll)
                    return ::testing::AssertionFailure()
                           << "zoom " << zoom << " (" << std::hexfloat << zoom << std::defaultfloat << "), raster "
                           << breite << " x " << hoehe << ": pixel (" << xx << ", " << yy << ") is " << std::hex << ist
                           << ", the rule gives " << soll;
            }
        return ::testing::AssertionSuccess();
    }
};

// Every zoom the field can settle on, and a few that typed text leaves as they are, on an odd
// raster a little larger than the board: small zooms show the white beyond the board and the
// frame lines running on, large ones unequal cell widths.
TEST_F(BildTest, EveryFieldZoomMatchesTheRule) {
    std::vector<std::string> texte;
    for (int k = 1; k <= 299; ++k) texte.push_back(std::to_string(k / 10) + "." + std::to_string(k % 10));
    for (const char* t : {"29.99", "0.15", "1.5", "2.7", "1.05", "0.33"}) texte.push_back(t);
    for (const auto& t : texte) ASSERT_TRUE(gleichDerRegel(zoomVon(t), 401, 503)) << "text " << t;
}

// Sizes from a single pixel to rasters far larger than the board, the same object reused.
TEST_F(BildTest, RasterSizesMatchTheRule) {
    struct Fall {
        float zoom;
        int breite, hoehe;
    } faelle[] = {
        {1.0f, 1, 1},
        {1.0f, 1, 600},
        {1.0f, 600, 1},
        {1.0f, 3, 5},
        {1.0f, 15, 17},
        {1.0f, 400, 500},
        {1.0f, 399, 499},
        {1.0f, 1000, 1300},
        {zoomVon("2.7"), 1920, 1080},
        {zoomVon("2.7"), 1083, 1353},
        {zoomVon("0.1"), 64, 64},
        {zoomVon("0.5"), 1, 1},
        {5.0f, 2003, 2501},
        {zoomVon("29.9"), 797, 601},
        {zoomVon("29.99"), 12001, 40},
        {zoomVon("1.5"), 601, 751},
    };
    for (const auto& f : faelle) ASSERT_TRUE(gleichDerRegel(f.zoom, f.breite, f.hoehe));
}

// The surface's zoom is public, so anything may stand in it: the rule's saturating quotient
// decides, and the bulk computation has to agree.
TEST_F(BildTest, ZoomsOutsideTheFieldsRangeMatchTheRule) {
    const float unendlich = std::numeric_limits<float>::infinity();
    for (float zoom : {0.0f, -0.0f, -1.0f, -2.5f, 1e-30f, std::numeric_limits<float>::denorm_min(), 1e30f, unendlich,
                       -unendlich, std::numeric_limits<float>::quiet_NaN(), 0.999999f, 1.000001f})
        ASSERT_TRUE(gleichDerRegel(zoom, 37, 41));
}

TEST_F(BildTest, RowsLongerThanTheRasterKeepTheirPadding) {
    ASSERT_TRUE(gleichDerRegel(1.0f, 401, 503, 5));
    ASSERT_TRUE(gleichDerRegel(zoomVon("2.7"), 17, 7, 3)); // the last run has 3 pixels
}

// The picture shows the cells as they were taken over, not as they are later.
TEST_F(BildTest, ThePictureIsTheSnapshotTakenOver) {
    auto leer = std::make_unique<Matrix>();
    rechnung.uebernimm(*leer, 1.0f);
    leer->setzePunkt(10, 10);
    std::vector<std::uint32_t> b(400 * 500);
    rechnung.fuelle(b.data(), 400, 400, 500, schwarz, weiss);
    EXPECT_EQ(b[10 * 400 + 10], weiss);
    EXPECT_EQ(b[10 * 400 + 0], schwarz);   // frame column 0
    EXPECT_EQ(b[499 * 400 + 10], schwarz); // frame row 499
}

} // namespace

// A picture updated part by part: the changed cells taken over alone, the pixels that show them
// written alone, must equal the picture computed whole, over random changes, zooms and sizes.
TEST_F(BildTest, APictureUpdatedInPartsIsThePictureComputedWhole) {
    std::mt19937 zufall(7);
    const auto zahl = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    for (const auto& [zoom, breite, hoehe] :
         {std::tuple{1.0f, 400, 500}, std::tuple{zoomVon("2.7"), 1920, 1080}, std::tuple{zoomVon("1.5"), 601, 751},
          std::tuple{zoomVon("0.5"), 300, 260}, std::tuple{zoomVon("0.1"), 61, 53},
          std::tuple{zoomVon("29.9"), 797, 601}}) {
        SCOPED_TRACE(std::to_string(zoom) + " " + std::to_string(breite) + "x" + std::to_string(hoehe));
        const std::size_t n = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe);
        std::vector<std::uint32_t> teils(n, unberuehrt), ganz(n);
        rechnung.uebernimm(*m, zoom);
        rechnung.fuelle(teils.data(), static_cast<std::size_t>(breite), breite, hoehe, schwarz, weiss);
        for (int runde = 0; runde < 40; ++runde) {
            // A rectangle of cells changes, now and then one reaching past the board.
            Bereich r{zahl(-5, 405), zahl(-5, 505), 0, 0};
            r.x1 = r.x0 + zahl(0, runde % 10 == 0 ? 500 : 40);
            r.y1 = r.y0 + zahl(0, runde % 10 == 0 ? 600 : 40);
            for (std::int64_t x = std::max<std::int64_t>(r.x0, 0); x <= std::min<std::int64_t>(r.x1, 399); ++x)
                for (std::int64_t y = std::max<std::int64_t>(r.y0, 0); y <= std::min<std::int64_t>(r.y1, 499); ++y)
                    m->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = (zufall() & 1) != 0;
            rechnung.uebernimm(*m, zoom, r);
            const Bildrechnung::Pixel p = rechnung.pixelVon(r, breite, hoehe);
            rechnung.fuelle(teils.data(), static_cast<std::size_t>(breite), breite, hoehe, schwarz, weiss, p);
            Bildrechnung ganze;
            ganze.uebernimm(*m, zoom);
            ganze.fuelle(ganz.data(), static_cast<std::size_t>(breite), breite, hoehe, schwarz, weiss);
            ASSERT_TRUE(teils == ganz) << "round " << runde;
        }
        // The pixels found for a cell rectangle are exactly those that show it.
        const Bereich r{37, 41, 200, 77};
        const Bildrechnung::Pixel p = rechnung.pixelVon(r, breite, hoehe);
        for (int xx = 0; xx < breite; ++xx) {
            const std::int64_t x = zelleBei(static_cast<float>(xx), zoom);
            EXPECT_EQ(xx >= p.x0 && xx <= p.x1, x >= r.x0 && x <= r.x1) << "column " << xx;
        }
        for (int yy = 0; yy < hoehe; ++yy) {
            const std::int64_t y = zelleBei(static_cast<float>(yy), zoom);
            EXPECT_EQ(yy >= p.y0 && yy <= p.y1, y >= r.y0 && y <= r.y1) << "row " << yy;
        }
    }
}
