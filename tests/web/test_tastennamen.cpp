// The key names in the browser, from real key events by place (KeyboardEvent.code with the
// character a US or a German layout gives there), as the listener board (tests/wayland/
// hoerer.cpp, built as a page) prints what its key listener hears, on the page's console. The
// names are those of the desktop (README, "Key names").
#include <sstream>

#include "Webtest.hpp"

namespace web {
namespace {

struct Tastenfall {
    const char* was;
    const char* belegung; // "us" or "de"
    // The keys by their code, in turn; "ShiftLeft+Digit1" is Digit1 pressed while ShiftLeft is held.
    const char* tasten;
    std::vector<std::string> namen; // what the board hears, in this order
};

// The cases run in turn on one board, each ended by a click on the board, which the listeners
// hear after every key before it (and which gives the board the keys from the first case on).
const std::vector<Tastenfall> faelle = {
    {"a letter", "us", "KeyA", {"A"}},
    {"right of T and left of X", "us", "KeyY KeyZ", {"Y", "Z"}},
    {"digits", "us", "Digit1 Digit0", {"1", "0"}},
    {"digits with Shift", "us", "ShiftLeft+Digit1 ShiftRight+Digit9", {"LeftShift", "1", "RightShift", "9"}},
    {"punctuation, with Shift too", "us", "Minus ShiftLeft+Equal Comma Slash", {"-", "LeftShift", "=", ",", "/"}},
    {"the modifiers on either side",
     "us",
     "ShiftLeft ShiftRight ControlLeft ControlRight AltLeft AltRight MetaLeft MetaRight",
     {"LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftSuper", "RightSuper"}},
    {"a letter with Control held", "us", "ControlLeft+KeyA", {"LeftControl", "A"}},
    {"keypad digits", "us", "Numpad7 Numpad5 Numpad0", {"7", "5", "0"}},
    {"keypad operators and decimal key",
     "us",
     "NumpadAdd NumpadSubtract NumpadMultiply NumpadDivide NumpadDecimal",
     {"+", "-", "*", "/", "."}},
    {"keypad Enter and the main Enter", "us", "NumpadEnter Enter", {"KP_Enter", "Return"}},
    {"arrows and the block above them",
     "us",
     "ArrowUp ArrowDown ArrowLeft ArrowRight Insert Delete Home End PageUp PageDown",
     {"Up", "Down", "Left", "Right", "Insert", "Delete", "Home", "End", "Prior", "Next"}},
    {"function keys", "us", "F1 F10 F12", {"F1", "F10", "F12"}},
    {"Escape, Space, Backspace, Caps Lock, the menu key",
     "us",
     "Escape Space Backspace CapsLock ContextMenu",
     {"Escape", "Space", "BackSpace", "CapsLock", "Menu"}},
    // Num Lock has no name.
    {"Num Lock", "us", "NumLock KeyB", {"B"}},
    {"German: right of T and left of X", "de", "KeyY KeyZ ShiftLeft+KeyY", {"Z", "Y", "LeftShift", "Z"}},
    {"German: digits under Shift (paragraph sign, slash)",
     "de",
     "ShiftLeft+Digit3 ShiftRight+Digit7",
     {"LeftShift", "3", "RightShift", "7"}},
    // ß, the umlauts, the dead key and # have no name; + and - do.
    {"German: the keys without a name", "de", "Minus Semicolon Quote BracketLeft Equal Backslash KeyA", {"A"}},
    {"German: plus and minus where the layout has them", "de", "BracketRight Slash", {"+", "-"}},
    {"German: the keypad's decimal key gives a comma", "de", "NumpadDecimal", {","}},
    {"German: AltGr is the right Alt key", "de", "AltRight", {"RightAlt"}},
    {"back to the US layout", "us", "KeyY KeyZ Minus", {"Y", "Z", "-"}},
    // Last, as it moves the focus on to the zoom field once the listeners heard it.
    {"Tab", "us", "Tab", {"Tab"}},
};

class Tastennamen : public Webtest {
protected:
    void SetUp() override {
        Webtest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(oeffne("hoerer"));
        ASSERT_TRUE(warteAufZeile([](const std::string& z) { return z == "bereit"; }, 10s))
            << "the board never printed \"bereit\"";
    }

    void druecke(const std::string& folge) {
        std::istringstream s(folge);
        std::string t;
        while (s >> t) {
            const auto plus = t.find('+');
            if (plus == std::string::npos) {
                tippe(t);
                continue;
            }
            taste(t.substr(0, plus), true);
            tippe(t.substr(plus + 1));
            taste(t.substr(0, plus), false);
        }
    }

    // Clicks the board and returns the names heard before the click.
    ::testing::AssertionResult klickUndGehoert(std::vector<std::string>& namen) {
        klick(zelleX(100), zelleY(150));
        for (;;) {
            const auto z = warteAufZeile(
                [](const std::string& s) { return s.rfind("Taste ", 0) == 0 || s.rfind("Knopf ", 0) == 0; }, 10s);
            if (!z) return ::testing::AssertionFailure() << "the click on the board was not heard within 10 s";
            if (z->rfind("Knopf ", 0) == 0) return ::testing::AssertionSuccess();
            namen.push_back(z->substr(6));
        }
    }
};

TEST_F(Tastennamen, WieAmDesktop) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        setzeLayout(f.belegung);
        druecke(f.tasten);
        std::vector<std::string> gehoert;
        ASSERT_TRUE(klickUndGehoert(gehoert));
        EXPECT_EQ(gehoert, f.namen) << f.tasten << " under " << f.belegung;
    }
}

// With nothing focused a key goes to the window's hook: every repeat of a held key too, but no
// shortcut (Control or Alt held, Shift+Delete), and Tab only moves the focus, to the zoom field,
// which then takes the keys.
TEST_F(Tastennamen, OhneFokus) {
    halte("KeyA", 150ms);
    taste("ControlLeft", true);
    tippe("KeyA");
    taste("ControlLeft", false);
    taste("AltLeft", true);
    tippe("KeyX");
    taste("AltLeft", false);
    druecke("ShiftLeft+Delete Tab KeyB");
    std::vector<std::string> gehoert;
    ASSERT_TRUE(klickUndGehoert(gehoert));
    ASSERT_GE(gehoert.size(), 3u) << "the held A and its repeats";
    std::vector<std::string> soll(gehoert.size() - 1, "A");
    soll.push_back("LeftShift");
    EXPECT_EQ(gehoert, soll);
}

} // namespace
} // namespace web
