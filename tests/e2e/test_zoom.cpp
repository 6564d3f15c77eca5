// The zoom, typed into the field and stepped by the wheel, proved from the picture: every board
// pixel shows the cell trunc(p / zoom), so the frame's cell column 0 is a black band ceil(zoom)
// pixels wide and the square's left edge, cell column 50, starts at a pixel of its own.
#include <optional>

#include "Sitzung.hpp"

namespace e2e {
namespace {

struct Zoomstufe {
    float zoom;
    int band;                 // pixels of cell column 0
    std::optional<int> kante; // first pixel of cell column 50, where it is on the picture
};

class Zoom : public SpielSitzung {
protected:
    void SetUp() override {
        SpielSitzung::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(starteSpiel());
        ASSERT_TRUE(ersterStand());
        brett = quadratUndKreis({50, 50}, kreis);
    }

    // Waits until the board is the game's first picture at the zoom, then checks band and edge.
    ::testing::AssertionResult zeigt(const std::string& wodurch, const Zoomstufe& s) {
        Bild b;
        auto ok = warte("zoom " + std::to_string(s.zoom) + " after " + wodurch, 5s, zeigtZellen(brett, s.zoom), &b);
        if (!ok) return ok;
        // Board row 250 shows a cell row away from the frame, and nothing lies in cell column 1.
        int band = 0;
        while (band < brettBreite && b.at(brettLinks + band, brettOben + 250) == schwarz) ++band;
        if (band != s.band)
            return ::testing::AssertionFailure()
                   << "at zoom " << s.zoom << " the frame is " << band << " pixels wide, not " << s.band;
        if (!s.kante) return ::testing::AssertionSuccess();
        // A board row through the square's left edge where the cell left of the edge is clear.
        const auto zelle = [&](int p) { return static_cast<std::int64_t>(static_cast<float>(p) / s.zoom); };
        for (int py = 0; py < brettHoehe; ++py) {
            const auto zeile = zelle(py);
            if (zeile <= 50 || zeile >= 110 || brett.an(zelle(*s.kante - 1), zeile)) continue;
            if (b.at(brettLinks + *s.kante, brettOben + py) != schwarz ||
                b.at(brettLinks + *s.kante - 1, brettOben + py) != weiss)
                return ::testing::AssertionFailure()
                       << "at zoom " << s.zoom << " the square's left edge does not start at pixel " << *s.kante
                       << " in board row " << py;
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no board row shows the square's left edge alone";
    }

    Zellen brett;
};

TEST_F(Zoom, GetippteZiffernImZoomfeld) {
    fokusAufFenster();
    klick(brettLinks + brettBreite - 8, 508 + 18); // the zoom field at the bar's right end
    taste(orte.ziffer[2]);
    ASSERT_TRUE(zeigt("typing 2", {2.0f, 2, 100}));
    taste(orte.ziffer[5]);
    ASSERT_TRUE(zeigt("typing 5 after it", {25.0f, 25, std::nullopt}));
    // A further 0 would make 250, out of range: the picture stays at 25 ...
    const auto bei25 = bild();
    taste(orte.ziffer[0]);
    EXPECT_TRUE(bleibtStill("the board after typing 0", bei25, brettLinks, brettOben, brettBreite, brettHoehe, 500ms));
    // ... and the zoom is still 25: a wheel step towards the user gives 25.1.
    rad(5, brettLinks + 200, brettOben + 250);
    EXPECT_TRUE(zeigt("a wheel step after 0", {static_cast<float>(25.1), 26, std::nullopt}));
}

TEST_F(Zoom, MausradUeberDemBrett) {
    // Away from the user (button 4) makes the picture smaller, towards (button 5) larger.
    rad(4, brettLinks + 200, brettOben + 250);
    ASSERT_TRUE(zeigt("one notch away from the user", {static_cast<float>(0.9), 1, 45}));
    rad(5, brettLinks + 200, brettOben + 250);
    ASSERT_TRUE(zeigt("one notch back", {1.0f, 1, 50}));
    rad(5, brettLinks + 200, brettOben + 250);
    ASSERT_TRUE(zeigt("one notch towards the user", {static_cast<float>(1.1), 2, 55}));
}

} // namespace
} // namespace e2e
