// The board under Wayland, end to end: the real game and a listener board in a private sway,
// on Qt's wayland platform. Keys come through wtype and through a virtual keyboard with a real
// layout's map that presses keys by place; the pointer through sway's seat commands; the board
// is read back from grim's screenshots.
//
// The program skips everything (exit 77) only where sway cannot start at all.
#include <sys/wait.h>

#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "Waylandbuehne.hpp"
#include "kit/Gtest.hpp"

namespace wayland {
namespace {

using e2e::alsAssertion;

// A private sway with the test's devices (a keyboard with the US map, a pointer); the program
// is started by the test.
class Wayland : public ::testing::Test, protected Waylandbuehne {
protected:
    void SetUp() override {
        std::string warum;
        ASSERT_TRUE(starte(ablageOrdner(WIRKPULT_WAYLAND_ABLAGE) + "/" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                           warum))
            << "sway did not start: " << warum;
        ASSERT_TRUE(alsAssertion(starteGeraete(programmPfad(WIRKPULT_WAYLAND_GERAETE))));
    }
    void TearDown() override {
        if (HasFailure())
            std::cerr << "[ wayland  ] screen at the end of the test: " << sichere("ende")
                      << "\n[ wayland  ] the program's output: " << programmProtokoll() << "\n";
        beende();
    }

    // Starts the program and moves the focus once, so that keys reach it.
    ::testing::AssertionResult starteMitFokus(const std::string& pfad, const std::string& appId) {
        if (auto e = starteProgramm(pfad, appId); !e) return alsAssertion(e);
        return alsAssertion(fokusWechseln());
    }

    // The next line of the listener board's that begins with `art` ("Taste", "Knopf"), without it.
    std::string gehoert(const std::string& art) {
        const auto z = ausgabe().naechste([&](const std::string& s) { return s.rfind(art + " ", 0) == 0; }, 5s);
        return z ? z->substr(art.size() + 1) : "(nothing within 5 s)";
    }
};

// The board shows the square at `quadrat` and exactly one circle; its place lands in `kreis`.
Waylandbuehne::Pruefung zeigtStand(e2e::Ort quadrat, e2e::Ort& kreis) {
    return [quadrat, &kreis](const e2e::Bild& b, std::string& warum) {
        const auto z = e2e::leseZellen(b, &warum);
        if (!z) return false;
        const auto kreise = e2e::findeKreise(*z, quadrat);
        if (kreise.size() == 1) {
            kreis = kreise[0];
            return true;
        }
        warum = "expected the square at " + e2e::text(quadrat) + " and one circle, " + e2e::beschreibeFormen(*z);
        return false;
    };
}

TEST_F(Wayland, SpielZiehtMitTastenUndEndetMitNull) {
    ASSERT_TRUE(starteMitFokus(programmPfad(WIRKPULT_SPIEL), "wirkpult-spiel"));
    e2e::Ort quadrat{50, 50};
    e2e::Ort kreis;
    ASSERT_TRUE(alsAssertion(warte("the first picture of the game", 10s, zeigtStand(quadrat, kreis))));

    // A letter through wtype: D moves right, A left; the one away from the circle, so that
    // no catch moves it.
    const bool rechts = kreis != e2e::Ort{70, 50};
    ASSERT_TRUE(alsAssertion(tippe({rechts ? "d" : "a"})));
    quadrat.x += rechts ? 20 : -20;
    ASSERT_TRUE(alsAssertion(
        warte("the key " + std::string(rechts ? "D" : "A") + " to move the square to " + e2e::text(quadrat), 5s,
              zeigtStand(quadrat, kreis))));

    // A key by place under the German layout: left of X is Y there, a step down and left (a
    // catch, should the circle be there, only moves the circle).
    ASSERT_TRUE(alsAssertion(geraete("belegung de")));
    ASSERT_TRUE(alsAssertion(geraete("taste 44")));
    quadrat = {quadrat.x - 20, quadrat.y + 20};
    ASSERT_TRUE(alsAssertion(
        warte("the German Y (US Z) to move the square to " + e2e::text(quadrat), 5s, zeigtStand(quadrat, kreis))));

    // The window manager's close ends the program cleanly.
    ASSERT_TRUE(alsAssertion(schliesse()));
    const auto st = programm().warteAufEnde(5s);
    ASSERT_TRUE(st) << "the game still runs 5 s after the close request";
    EXPECT_TRUE(WIFEXITED(*st) && WEXITSTATUS(*st) == 0) << e2e::beschreibe(*st) << "; output: " << programmProtokoll();
}

struct Tastenfall {
    const char* was;
    // Commands to the device helper in turn; "wtype ..." goes to wtype instead.
    std::vector<std::string> befehle;
    std::vector<std::string> namen; // what the board hears, in this order
};

// The naming rules under Wayland as under X11: keys by place, the digit row by its digits
// whatever Shift, the layout of the moment. The cases run in turn on one board, so the map
// it names by follows every change of the compositor's.
TEST_F(Wayland, TastennamenNachPlatzUndLayout) {
    ASSERT_TRUE(starteMitFokus(programmPfad(WIRKPULT_WAYLAND_HOERER), "wayland-hoerer"));
    // evdev codes: 2 the key of 1, 4 of 3, 21 right of T, 44 left of X, 42 left Shift,
    // 57 the space bar, 71 keypad 7.
    const std::vector<Tastenfall> faelle = {
        {"space bar", {"taste 57"}, {"Space"}},
        {"Shift+1, US", {"drueck 42", "taste 2", "lass 42"}, {"LeftShift", "1"}},
        {"right of T, US", {"taste 21"}, {"Y"}},
        {"right of T and left of X, German", {"belegung de", "taste 21", "taste 44"}, {"Z", "Y"}},
        {"Shift+3, German (gives a paragraph sign)", {"drueck 42", "taste 4", "lass 42"}, {"LeftShift", "3"}},
        {"the key of 1, French (digits under Shift)", {"belegung fr", "taste 2"}, {"1"}},
        {"US and German, the German active",
         {"belegung us,de", "gruppe 1", "taste 21", "drueck 42", "taste 21", "lass 42"},
         {"Z", "LeftShift", "Z"}},
        {"US and German, back to the US", {"gruppe 0", "taste 21"}, {"Y"}},
        {"keypad 7, Num Lock off", {"belegung us", "taste 71"}, {"7"}},
        // wtype's own map has one level per key: Shift changes nothing there.
        {"wtype, Shift+1", {"wtype -M shift 1 -m shift"}, {"1"}},
        {"after wtype, the device's map again", {"taste 21"}, {"Y"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        for (const auto& b : f.befehle) {
            if (b.rfind("wtype ", 0) == 0) {
                std::istringstream ein(b.substr(6));
                std::vector<std::string> argumente;
                for (std::string a; ein >> a;) argumente.push_back(a);
                ASSERT_TRUE(alsAssertion(tippe(argumente)));
            } else {
                ASSERT_TRUE(alsAssertion(geraete(b)));
            }
        }
        std::vector<std::string> namen;
        for (std::size_t i = 0; i < f.namen.size(); ++i) namen.push_back(gehoert("Taste"));
        EXPECT_EQ(namen, f.namen);
    }
}

// Clicks reach the board's pointer listeners with the cell under the pointer: the board's
// top-left cell is at (4, 4) of the window, which sits at the output's corner.
TEST_F(Wayland, ZeigerklickErreichtDasBrett) {
    ASSERT_TRUE(starteMitFokus(programmPfad(WIRKPULT_WAYLAND_HOERER), "wayland-hoerer"));
    ASSERT_TRUE(alsAssertion(klick(4 + 100, 4 + 150, "button1")));
    EXPECT_EQ(gehoert("Knopf"), "Links 100 150");
    ASSERT_TRUE(alsAssertion(klick(4 + 399, 4 + 499, "button3")));
    EXPECT_EQ(gehoert("Knopf"), "Rechts 399 499");
    ASSERT_TRUE(alsAssertion(klick(4, 4, "button2")));
    EXPECT_EQ(gehoert("Knopf"), "Mitte 0 0");
}

} // namespace
} // namespace wayland

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    {
        wayland::Waylandbuehne probe;
        std::string warum;
        if (!probe.starte(wayland::ablageOrdner(WIRKPULT_WAYLAND_ABLAGE) + "/probe", warum)) {
            std::cout << "SKIPPED: sway cannot start on this machine: " << warum << std::endl;
            return 77;
        }
    }
    return RUN_ALL_TESTS();
}
