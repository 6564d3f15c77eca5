// The zoom, typed into the field and stepped by the wheel, proved from the picture: every board
// pixel shows the cell trunc(p / zoom), so the frame's cell column 0 is a black band ceil(zoom)
// pixels wide and the square's left edge, cell column 50, starts at a pixel of its own
// (pruefeZoomstufe, shared with the web tests).
#include <optional>

#include "Sitzung.hpp"

namespace e2e {
namespace {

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
        return SpielSitzung::zeigt(wodurch, brett, s);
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
