// The zoom in the browser, typed into the field and stepped by the wheel, proved from the
// picture as on the desktop (pruefeZoomstufe), and the field's typing rules read off the page.
#include "Webtest.hpp"

namespace web {
namespace {

using namespace e2e;

class Zoom : public Webspiel {
protected:
    void SetUp() override {
        Webspiel::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(oeffne("spiel"));
        ASSERT_TRUE(ersterStand());
        brett = quadratUndKreis({50, 50}, kreis);
    }

    // Waits until the board is the game's first picture at the zoom, then checks band and edge.
    ::testing::AssertionResult zeigt(const std::string& wodurch, const Zoomstufe& s) {
        return Webspiel::zeigt(wodurch, brett, s);
    }

    // The field's text and cursor, as JSON.
    ::testing::AssertionResult feld(const std::string& text, int cursor) {
        return warteAufWert("[document.getElementById('wirkpult-zoom').value, "
                            "document.getElementById('wirkpult-zoom').selectionStart]",
                            "[\"" + text + "\"," + std::to_string(cursor) + "]");
    }
    void klickeFeld() { klick(brettLinks + brettBreite - 8, 508 + 18); } // the field at the bar's right end
    void allesWaehlen() {
        taste("ControlLeft", true);
        tippe("KeyA");
        taste("ControlLeft", false);
    }

    Zellen brett;
};

TEST_F(Zoom, GetippteZiffernImZoomfeld) {
    klickeFeld();
    druecke(tastenorte().ziffer[2]);
    ASSERT_TRUE(zeigt("typing 2", {2.0f, 2, 100}));
    druecke(tastenorte().ziffer[5]);
    ASSERT_TRUE(zeigt("typing 5 after it", {25.0f, 25, std::nullopt}));
    // A further 0 would make 250, out of range: the picture stays at 25 ...
    const auto bei25 = bild();
    druecke(tastenorte().ziffer[0]);
    EXPECT_TRUE(bleibtStill("the board after typing 0", bei25, brettLinks, brettOben, brettBreite, brettHoehe, 500ms));
    // ... and the zoom is still 25: a wheel step towards the user gives 25.1.
    rad(1, brettLinks + 200, brettOben + 250);
    EXPECT_TRUE(zeigt("a wheel step after 0", {static_cast<float>(25.1), 26, std::nullopt}));
}

TEST_F(Zoom, MausradUeberDemBrett) {
    // Away from the user makes the picture smaller, towards the user larger.
    rad(-1, brettLinks + 200, brettOben + 250);
    ASSERT_TRUE(zeigt("one notch away from the user", {static_cast<float>(0.9), 1, 45}));
    EXPECT_TRUE(feld("0.9", 0)); // the cursor stays where it was, at the start of the empty field
    rad(1, brettLinks + 200, brettOben + 250);
    ASSERT_TRUE(zeigt("one notch back", {1.0f, 1, 50}));
    rad(1, brettLinks + 200, brettOben + 250);
    ASSERT_TRUE(zeigt("one notch towards the user", {static_cast<float>(1.1), 2, 55}));
}

TEST_F(Zoom, DasFeldFolgtDenRegelnDesDesktops) {
    // Empty at first, with the placeholder; "2" becomes "2.0" with the cursor after the 2.
    EXPECT_TRUE(warteAufWert("document.getElementById('wirkpult-zoom').placeholder", "\"1.0\""));
    klickeFeld();
    tippe("Digit2");
    ASSERT_TRUE(feld("2.0", 1));
    // Enter does nothing, and a letter is turned back with the cursor where it was.
    tippe("Enter");
    tippe("KeyD");
    ASSERT_TRUE(feld("2.0", 1));
    // Deleting the 2 leaves ".0", which is turned back at once.
    tippe("Backspace");
    ASSERT_TRUE(feld("2.0", 1));
    // Typing over a selection is two changes: the erasure is turned back, then the character
    // goes in where the selection began. "3" makes 32.0, out of range: "2.0" again.
    allesWaehlen();
    tippe("Digit3");
    ASSERT_TRUE(feld("2.0", 0));
    ASSERT_TRUE(zeigt("3 typed over the selection", {2.0f, 2, 100}));
    allesWaehlen();
    tippe("Digit1");
    ASSERT_TRUE(feld("12.0", 1));
    ASSERT_TRUE(zeigt("1 typed over the selection", {12.0f, 12, std::nullopt}));
    // While the field has the keys, the game hears none: D did not move the square.
    EXPECT_EQ(quadrat, (Ort{50, 50}));
}

} // namespace
} // namespace web
