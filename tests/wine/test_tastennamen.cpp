// The key names of the Windows build (wirkpult/qt/TastePlattform_win.cpp with the shared rule
// of wirkpult/qt/Tastenbenennung.cpp) under Wine, from real X key presses: XTEST presses keys by
// their place on the kit's Xvfb, Wine turns them into Windows' scan codes and virtual keys
// under the layout it took from the server, and the listener board (tests/wayland/hoerer.cpp
// built for Windows) prints what its key listener hears.
#include <cstddef>
#include <sstream>
#include <utility>

#include "Winebuehne.hpp"

namespace wine {
namespace {

struct Tastenfall {
    const char* was;
    const char* belegung; // the layout the keys are pressed under: "us" or "de"
    // The keys by their place, as the US layout names them (X keysyms), in turn; "Shift_L+1"
    // is 1 pressed while Shift_L is held.
    const char* tasten;
    std::vector<std::string> namen; // what the board hears, in this order
};

// The names are those the rule gives on X11 too. The cases run in turn on one board; the
// layout changes while it runs, as a user may change it.
const std::vector<Tastenfall> faelle = {
    {"a letter", "us", "a", {"A"}},
    {"right of T and left of X", "us", "y z", {"Y", "Z"}},
    {"digits", "us", "1 0", {"1", "0"}},
    {"digits with Shift", "us", "Shift_L+1 Shift_R+9", {"LeftShift", "1", "RightShift", "9"}},
    {"punctuation, with Shift too", "us", "minus Shift_L+equal", {"-", "LeftShift", "="}},
    {"Shift, Control, Alt on either side",
     "us",
     "Shift_L Shift_R Control_L Control_R Alt_L Alt_R",
     {"LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"}},
    {"a letter with Control held", "us", "Control_L+a", {"LeftControl", "A"}},
    {"keypad digits, Num Lock off", "us", "KP_7 KP_5 KP_0", {"7", "5", "0"}},
    // Num Lock itself has no name.
    {"keypad digit, Num Lock on", "us", "Num_Lock KP_8 Num_Lock", {"8"}},
    {"keypad operators and decimal key",
     "us",
     "KP_Add KP_Subtract KP_Multiply KP_Divide KP_Delete",
     {"+", "-", "*", "/", "."}},
    {"keypad Enter and the main Enter", "us", "KP_Enter Return", {"KP_Enter", "Return"}},
    {"arrows", "us", "Up Down Left Right", {"Up", "Down", "Left", "Right"}},
    {"function keys", "us", "F1 F10 F12", {"F1", "F10", "F12"}},
    {"Escape, Space, Backspace", "us", "Escape space BackSpace", {"Escape", "Space", "BackSpace"}},
    {"German: right of T and left of X", "de", "y z Shift_L+y", {"Z", "Y", "LeftShift", "Z"}},
    {"German: digits under Shift (paragraph sign, slash)",
     "de",
     "Shift_L+3 Shift_R+7",
     {"LeftShift", "3", "RightShift", "7"}},
    // ß, right of 0, has no name: only the letter after it is heard.
    {"German: sharp s", "de", "minus a", {"A"}},
    // With Num Lock on: with it off Wine (8) gives the decimal key no character under the
    // German layout (MapVirtualKey), and the key goes by Qt's "Delete", where Windows and X11
    // give the comma. AltGr (the right Alt key under German) is left out: Wine gives it an OEM
    // virtual key of no name, where Windows reports the right Alt key.
    {"German: the keypad's decimal key gives a comma", "de", "Num_Lock KP_Delete Num_Lock", {","}},
    {"German: Control on either side", "de", "Control_L Control_R", {"LeftControl", "RightControl"}},
    {"back to the US layout", "us", "y z", {"Y", "Z"}},
    // Last, as it moves the focus on to the zoom field once the listeners heard it.
    {"Tab", "us", "Tab", {"Tab"}},
};

class Tastennamen : public Winebuehne {
protected:
    void SetUp() override {
        Winebuehne::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        starte(aufruf.hoerer);
        if (IsSkipped() || HasFatalFailure()) return;
        ausgabe = spielausgabe();
        ASSERT_TRUE(ausgabe.naechste([](const std::string& z) { return z == "bereit"; }, 30s))
            << "the board never printed \"bereit\": " << spielProtokoll();
    }

    // Clicks the board and returns the names it heard before the click, which reaches it
    // after every key pressed before it.
    ::testing::AssertionResult klickUndGehoert(std::vector<std::string>& namen) {
        klick(e2e::brettLinks + 100, e2e::brettOben + 150);
        for (;;) {
            const auto z = ausgabe.naechste(
                [](const std::string& s) { return s.rfind("Taste ", 0) == 0 || s.rfind("Knopf ", 0) == 0; }, 10s);
            if (!z) return ::testing::AssertionFailure() << "the click on the board was not heard within 10 s";
            if (z->rfind("Knopf ", 0) == 0) {
                if (*z != "Knopf Links 100 150")
                    return ::testing::AssertionFailure() << "the click was heard as " << *z;
                return ::testing::AssertionSuccess();
            }
            namen.push_back(z->substr(6));
        }
    }

    // The keys of one case, in turn: each a key with the one held around it (0 for none).
    using Druck = std::pair<e2e::KeyCode, e2e::KeyCode>;
    ::testing::AssertionResult tastenVon(const Tastenfall& f, std::vector<Druck>& drucke) {
        std::istringstream ein(f.tasten);
        for (std::string t; ein >> t;) {
            const auto plus = t.find('+');
            const e2e::KeyCode gehalten = plus == std::string::npos ? 0 : tasteFuer(t.substr(0, plus));
            const e2e::KeyCode k = tasteFuer(plus == std::string::npos ? t : t.substr(plus + 1));
            if (k == 0 || (plus != std::string::npos && gehalten == 0))
                return ::testing::AssertionFailure() << "no key gives " << t << " under the US layout";
            drucke.emplace_back(k, gehalten);
        }
        return ::testing::AssertionSuccess();
    }

    void druecke(const std::vector<Druck>& drucke) {
        for (const auto& [k, gehalten] : drucke) {
            if (gehalten) taste(gehalten, true);
            taste(k);
            if (gehalten) taste(gehalten, false);
        }
    }

    e2e::Mitschrift ausgabe;
};

TEST_F(Tastennamen, NachPlatzUndLayoutAusEchtenXTasten) {
    // Every key is looked up by its place while the layout is still the US one.
    std::vector<std::vector<Druck>> drucke(faelle.size());
    for (std::size_t i = 0; i < faelle.size(); ++i) ASSERT_TRUE(tastenVon(faelle[i], drucke[i])) << faelle[i].was;
    std::vector<std::string> vorher;
    ASSERT_TRUE(klickUndGehoert(vorher));
    std::string belegung = "us";
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        const auto& f = faelle[i];
        SCOPED_TRACE(f.was);
        if (belegung != f.belegung) {
            ASSERT_TRUE(setzeLayout(f.belegung));
            belegung = f.belegung;
        }
        druecke(drucke[i]);
        std::vector<std::string> namen;
        ASSERT_TRUE(klickUndGehoert(namen));
        EXPECT_EQ(namen, f.namen) << "keys " << f.tasten << " under " << f.belegung;
    }
}

} // namespace
} // namespace wine
