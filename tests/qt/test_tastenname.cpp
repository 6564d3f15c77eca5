// The key-naming rule, on key data as the toolkit hands it over; no window needed.
#include "wirkpult/qt/Tastenbenennung.hpp"
#ifndef _WIN32
#include "wirkpult/qt/Tastenbelegung.hpp"
#endif

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using wirkpult::Tasteninfo;
using wirkpult::tastenname;

struct Fall {
    const char* was;
    Tasteninfo taste;
    std::optional<std::string> name;
};

Tasteninfo taste(int key) { return {.qtKey = key}; }
Tasteninfo ziffernblock(int key) { return {.qtKey = key, .keypad = true}; }
Tasteninfo mitZeichen(int key, char32_t z) { return {.qtKey = key, .zeichen = z}; }
Tasteninfo nativ(int key, std::uint32_t virtuell, std::uint32_t scan) {
    return {.qtKey = key, .nativeVirtualKey = virtuell, .nativeScanCode = scan};
}

void pruefe(const std::vector<Fall>& faelle) {
    for (const Fall& f : faelle) EXPECT_EQ(tastenname(f.taste), f.name) << f.was;
}

TEST(Tastenname, TastenNachIhremPlatz) {
    std::vector<Fall> faelle = {
        {"Escape", taste(Qt::Key_Escape), "Escape"},
        {"Enter of the main block", taste(Qt::Key_Return), "Return"},
        {"Enter of the keypad", ziffernblock(Qt::Key_Enter), "KP_Enter"},
        {"Tab", taste(Qt::Key_Tab), "Tab"},
        {"Shift+Tab", taste(Qt::Key_Backtab), "Tab"},
        {"Backspace", taste(Qt::Key_Backspace), "BackSpace"},
        {"Insert", taste(Qt::Key_Insert), "Insert"},
        {"Delete", taste(Qt::Key_Delete), "Delete"},
        {"Up", taste(Qt::Key_Up), "Up"},
        {"Down", taste(Qt::Key_Down), "Down"},
        {"Left", taste(Qt::Key_Left), "Left"},
        {"Right", taste(Qt::Key_Right), "Right"},
        {"Page Up", taste(Qt::Key_PageUp), "Prior"},
        {"Page Down", taste(Qt::Key_PageDown), "Next"},
        {"Home", taste(Qt::Key_Home), "Home"},
        {"End", taste(Qt::Key_End), "End"},
        {"space bar", taste(Qt::Key_Space), "Space"},
        {"F1", taste(Qt::Key_F1), "F1"},
        {"F9", taste(Qt::Key_F9), "F9"},
        {"F12", taste(Qt::Key_F12), "F12"},
        {"context menu", taste(Qt::Key_Menu), "Menu"},
        {"Print Screen", taste(Qt::Key_Print), "PrintScreen"},
        {"Alt+Print Screen", taste(Qt::Key_SysReq), "PrintScreen"},
        {"Caps Lock", taste(Qt::Key_CapsLock), "CapsLock"},
        // The place wins over whatever character the layout reports for such a key.
        {"space bar with its character", mitZeichen(Qt::Key_Space, U' '), "Space"},
        // Keypad keys by their place, whatever Num Lock, once the window system tells it;
        // without that, by what Qt reports.
        {"keypad 8, Num Lock off", {.qtKey = Qt::Key_Up, .keypad = true, .zeichen = U'8'}, "8"},
        {"keypad 5, Num Lock off", {.qtKey = Qt::Key_Clear, .keypad = true, .zeichen = U'5'}, "5"},
        {"keypad 0, Num Lock off", {.qtKey = Qt::Key_Insert, .keypad = true, .zeichen = U'0'}, "0"},
        {"keypad 5, Num Lock on", {.qtKey = Qt::Key_5, .keypad = true, .zeichen = U'5'}, "5"},
        {"keypad Enter with its character", {.qtKey = Qt::Key_Enter, .keypad = true, .zeichen = U'\r'}, "KP_Enter"},
        {"keypad Home, nothing known", ziffernblock(Qt::Key_Home), "Home"},
        {"keypad Up, nothing known", ziffernblock(Qt::Key_Up), "Up"},
    };
    for (int i = 0; i <= 9; ++i) {
        const std::string ziffer(1, static_cast<char>('0' + i));
        faelle.push_back({"main digit", taste(Qt::Key_0 + i), ziffer});
        faelle.push_back({"keypad digit", ziffernblock(Qt::Key_0 + i), ziffer});
    }
    pruefe(faelle);
}

TEST(Tastenname, TastenNachIhremZeichen) {
    std::vector<Fall> faelle = {
        {"a, lower case", mitZeichen(Qt::Key_A, U'a'), "A"},
        {"z, upper case (Caps Lock)", mitZeichen(Qt::Key_Z, U'Z'), "Z"},
        // German layout: the key right of T produces z, the one left of X produces y.
        {"German z", mitZeichen(Qt::Key_Z, U'z'), "Z"},
        {"German y", mitZeichen(Qt::Key_Y, U'y'), "Y"},
        // Under Shift Qt reports the shifted symbol; the unmodified character decides.
        {"Shift+1", mitZeichen(Qt::Key_Exclam, U'1'), "1"},
        {"Shift+comma", mitZeichen(Qt::Key_Less, U','), ","},
        {"Shift+=", mitZeichen(Qt::Key_Plus, U'='), "="},
        {"German + under Shift", mitZeichen(Qt::Key_Asterisk, U'+'), "+"},
        {"German ä", mitZeichen(Qt::Key_Adiaeresis, U'\u00e4'), std::nullopt},
        {"German ß", mitZeichen(Qt::Key_ssharp, U'\u00df'), std::nullopt},
        {"German #", mitZeichen(Qt::Key_NumberSign, U'#'), std::nullopt},
        {"<", mitZeichen(Qt::Key_Less, U'<'), std::nullopt},
        // A key whose plain character is none we name has no name, even where Qt's own key
        // code (here a Latin one chosen for a shortcut) would have one.
        {"non-Latin letter", mitZeichen(Qt::Key_A, wirkpult::tastenplattform::ohneName), std::nullopt},
        {"Cyrillic letter", mitZeichen(0x424, U'\u0444'), std::nullopt},
        // Keypad operators and the decimal key, by their character.
        {"keypad +", ziffernblock(Qt::Key_Plus), "+"},
        {"keypad -", ziffernblock(Qt::Key_Minus), "-"},
        {"keypad *", ziffernblock(Qt::Key_Asterisk), "*"},
        {"keypad /", ziffernblock(Qt::Key_Slash), "/"},
        {"keypad decimal .", ziffernblock(Qt::Key_Period), "."},
        {"keypad decimal ,", ziffernblock(Qt::Key_Comma), ","},
        {"keypad decimal by the layout", {.qtKey = Qt::Key_Period, .keypad = true, .zeichen = U','}, ","},
        {"keypad decimal, Num Lock off", {.qtKey = Qt::Key_Delete, .keypad = true, .zeichen = U'.'}, "."},
    };
    const std::u32string satz = U"',-./*`;+=[\\]";
    for (char32_t c : satz) {
        const std::string eins(1, static_cast<char>(c));
        faelle.push_back({"punctuation by character", mitZeichen(0, c), eins});
        faelle.push_back({"punctuation by Qt key", taste(static_cast<int>(c)), eins});
    }
    for (char c = 'A'; c <= 'Z'; ++c)
        faelle.push_back({"letter by Qt key", taste(Qt::Key_A + (c - 'A')), std::string(1, c)});
    pruefe(faelle);
}

TEST(Tastenname, TastenOhneNamen) {
    pruefe({
        {"F13", taste(Qt::Key_F13), std::nullopt},
        {"F24", taste(Qt::Key_F24), std::nullopt},
        {"Num Lock", taste(Qt::Key_NumLock), std::nullopt},
        {"Scroll Lock", taste(Qt::Key_ScrollLock), std::nullopt},
        {"Pause", taste(Qt::Key_Pause), std::nullopt},
        {"keypad 5, Num Lock off", ziffernblock(Qt::Key_Clear), std::nullopt},
        {"dead acute", taste(Qt::Key_Dead_Acute), std::nullopt},
        {"dead key, character known", mitZeichen(Qt::Key_Dead_Circumflex, wirkpult::tastenplattform::ohneName),
         std::nullopt},
        {"volume up", taste(Qt::Key_VolumeUp), std::nullopt},
        {"unknown", taste(Qt::Key_unknown), std::nullopt},
        {"nothing", taste(0), std::nullopt},
        {"Shift+1 without layout", taste(Qt::Key_Exclam), std::nullopt},
        {"# without layout", taste(Qt::Key_NumberSign), std::nullopt},
        {"< without layout", taste(Qt::Key_Less), std::nullopt},
        {"ä without layout", taste(Qt::Key_Adiaeresis), std::nullopt},
        {"negative code", taste(-65), std::nullopt},
    });
}

TEST(Tastenname, LinkeUndRechteUmschalter) {
    // Without native codes (synthetic events) a modifier counts as the left one; AltGr sits
    // where the right Alt key is.
    std::vector<Fall> faelle = {
        {"Shift", taste(Qt::Key_Shift), "LeftShift"},
        {"Control", taste(Qt::Key_Control), "LeftControl"},
        {"Alt", taste(Qt::Key_Alt), "LeftAlt"},
        {"AltGr", taste(Qt::Key_AltGr), "RightAlt"},
        {"Meta (the system key)", taste(Qt::Key_Meta), "LeftSuper"},
        {"Super L", taste(Qt::Key_Super_L), "LeftSuper"},
        {"Super R", taste(Qt::Key_Super_R), "RightSuper"},
        // Native codes that belong to no modifier leave the default alone.
        {"Shift with a letter's codes", nativ(Qt::Key_Shift, 0x61, 38), "LeftShift"},
    };
#ifdef _WIN32
    // The side in nativeScanCode (0x100: extended key); the Windows keys by virtual key.
    const std::vector<Fall> plattform = {
        {"Shift L", nativ(Qt::Key_Shift, 0x10, 0x2A), "LeftShift"},
        {"Shift R", nativ(Qt::Key_Shift, 0x10, 0x36), "RightShift"},
        {"Control L", nativ(Qt::Key_Control, 0x11, 0x1D), "LeftControl"},
        {"Control R", nativ(Qt::Key_Control, 0x11, 0x11D), "RightControl"},
        {"Alt L", nativ(Qt::Key_Alt, 0x12, 0x38), "LeftAlt"},
        {"Alt R", nativ(Qt::Key_Alt, 0x12, 0x138), "RightAlt"},
        {"Win L", nativ(Qt::Key_Meta, 0x5B, 0x15B), "LeftSuper"},
        {"Win R", nativ(Qt::Key_Meta, 0x5C, 0x15C), "RightSuper"},
    };
#else
    // X keysyms in nativeVirtualKey; nativeScanCode is the X keycode and carries no side.
    const std::vector<Fall> plattform = {
        {"Shift_L", nativ(Qt::Key_Shift, 0xffe1, 50), "LeftShift"},
        {"Shift_R", nativ(Qt::Key_Shift, 0xffe2, 62), "RightShift"},
        {"Control_L", nativ(Qt::Key_Control, 0xffe3, 37), "LeftControl"},
        {"Control_R", nativ(Qt::Key_Control, 0xffe4, 105), "RightControl"},
        {"Alt_L", nativ(Qt::Key_Alt, 0xffe9, 64), "LeftAlt"},
        {"Alt_R", nativ(Qt::Key_Alt, 0xffea, 108), "RightAlt"},
        {"Meta_L (Shift+Alt_L)", nativ(Qt::Key_Meta, 0xffe7, 64), "LeftAlt"},
        {"Meta_R (Shift+Alt_R)", nativ(Qt::Key_Meta, 0xffe8, 108), "RightAlt"},
        {"AltGr", nativ(Qt::Key_AltGr, 0xfe03, 108), "RightAlt"},
        {"Super_L (Qt reports Meta)", nativ(Qt::Key_Meta, 0xffeb, 133), "LeftSuper"},
        {"Super_R (Qt reports Meta)", nativ(Qt::Key_Meta, 0xffec, 134), "RightSuper"},
    };
#endif
    faelle.insert(faelle.end(), plattform.begin(), plattform.end());
    pruefe(faelle);
}

// The event overload without a display (synthetic events carry no native codes): Qt's key
// code and the keypad flag decide, as in the pure rule.
TEST(Tastenname, SynthetischeEreignisse) {
    const QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    EXPECT_EQ(tastenname(a), "A");
    const QKeyEvent fuenf(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5");
    EXPECT_EQ(tastenname(fuenf), "5");
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    EXPECT_EQ(tastenname(enter), "KP_Enter");
    const QKeyEvent rechts(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 0, 0, 0);
    EXPECT_EQ(tastenname(rechts), "LeftShift");
    const QKeyEvent raute(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, "#");
    EXPECT_EQ(tastenname(raute), std::nullopt);
}

#ifndef _WIN32
// The Wayland half: key presses as Qt reports them there (the keysym under the state of the
// moment, the xkb keycode, no layout, no keypad mark), named through the compositor's keymap;
// here the maps of real layouts from the system's xkb data, as a compositor compiles them.
struct Waylandfall {
    const char* was;
    const char* symbole; // the layouts, e.g. "pc+us+de:2" for US first, German second
    Tasteninfo taste;
    std::optional<std::string> name;
};

Tasteninfo wayland(int key, std::uint32_t keysym, std::uint32_t keycode) {
    return {.qtKey = key, .nativeVirtualKey = keysym, .nativeScanCode = keycode};
}

const wirkpult::tastenplattform::Tastenbelegung* belegung(const std::string& symbole) {
    static std::map<std::string, std::unique_ptr<wirkpult::tastenplattform::Tastenbelegung>> karten;
    auto& k = karten[symbole];
    if (!k)
        k = wirkpult::tastenplattform::Tastenbelegung::lies(
            "xkb_keymap { xkb_keycodes { include \"evdev\" }; xkb_types { include \"complete\" }; "
            "xkb_compat { include \"complete\" }; xkb_symbols { include \"" +
            symbole + "\" }; };");
    return k.get();
}

TEST(Tastenname, WaylandNachDerTastenbelegung) {
    // xkb keycodes are evdev + 8: 10 the key of 1, 12 of 3, 24 of US Q, 29 right of T, 34 and
    // 47 right of P and L, 48 of US ', 49 left of 1, 52 left of X, 59 of the comma, 79 keypad 7,
    // 91 the keypad's decimal, 104 keypad Enter, 111 Up.
    const std::vector<Waylandfall> faelle = {
        {"Shift+1, US", "pc+us", wayland(Qt::Key_Exclam, 0x21, 10), "1"},
        {"Shift+comma, US", "pc+us", wayland(Qt::Key_Less, 0x3c, 59), ","},
        {"German z right of T", "pc+de", wayland(Qt::Key_Z, 0x7a, 29), "Z"},
        {"German Y left of X, Shift", "pc+de", wayland(Qt::Key_Y, 0x59, 52), "Y"},
        {"German Shift+3 (paragraph sign)", "pc+de", wayland(Qt::Key_section, 0xa7, 12), "3"},
        {"German ä", "pc+de", wayland(Qt::Key_Adiaeresis, 0xe4, 48), std::nullopt},
        {"German dead circumflex", "pc+de", wayland(Qt::Key_Dead_Circumflex, 0xfe52, 49), std::nullopt},
        {"French key of 1 (&)", "pc+fr", wayland(Qt::Key_Ampersand, 0x26, 10), "1"},
        {"French a where US has Q", "pc+fr", wayland(Qt::Key_A, 0x61, 24), "A"},
        {"Russian ef where US has A", "pc+ru", wayland(0x424, 0x6c6, 38), std::nullopt},
        // Two layouts: the keysym tells the active one, also where the first would name the key.
        {"US and German, German z", "pc+us+de:2", wayland(Qt::Key_Z, 0x7a, 29), "Z"},
        {"US and German, German Z under Shift", "pc+us+de:2", wayland(Qt::Key_Z, 0x5a, 29), "Z"},
        {"US and German, US y", "pc+us+de:2", wayland(Qt::Key_Y, 0x79, 29), "Y"},
        {"US and German, German ö (US ;)", "pc+us+de:2", wayland(Qt::Key_Odiaeresis, 0xf6, 47), std::nullopt},
        {"US and German, German ü (US [)", "pc+us+de:2", wayland(Qt::Key_Udiaeresis, 0xfc, 34), std::nullopt},
        {"US and German, US ;", "pc+us+de:2", wayland(Qt::Key_Semicolon, 0x3b, 47), ";"},
        // A keysym the key does not have (Qt's reading with a map we do not share): the first
        // layout.
        {"US and German, unknown keysym", "pc+us+de:2", wayland(Qt::Key_Y, 0x1234, 29), "Y"},
        // Keypad keys by their place, which Qt 6.4 does not mark on Wayland.
        {"keypad 7, Num Lock off", "pc+us", wayland(Qt::Key_Home, 0xff95, 79), "7"},
        {"keypad 7, Num Lock on", "pc+us", wayland(Qt::Key_7, 0xffb7, 79), "7"},
        {"German keypad decimal, Num Lock off", "pc+de", wayland(Qt::Key_Delete, 0xff9f, 91), ","},
        {"keypad Enter", "pc+us", wayland(Qt::Key_Enter, 0xff8d, 104), "KP_Enter"},
        {"Up", "pc+us", wayland(Qt::Key_Up, 0xff52, 111), "Up"},
        // Keys the map does not know go by Qt's reading.
        {"keycode beyond the map", "pc+us", wayland(Qt::Key_A, 0x61, 100000), "A"},
        {"no keycode (synthetic)", "pc+us", wayland(Qt::Key_Exclam, 0x21, 0), std::nullopt},
    };
    for (const auto& f : faelle) {
        const auto* b = belegung(f.symbole);
        if (!b) GTEST_SKIP() << "no keymap for " << f.symbole << ": libxkbcommon or the xkb data is missing";
        Tasteninfo t = f.taste;
        b->ergaenze(t);
        EXPECT_EQ(tastenname(t), f.name) << f.was;
    }
}

TEST(Tastenname, WaylandOhneTastenbelegung) {
    EXPECT_EQ(wirkpult::tastenplattform::Tastenbelegung::lies(""), nullptr);
    EXPECT_EQ(wirkpult::tastenplattform::Tastenbelegung::lies("xkb_keymap { kaputt"), nullptr);
}
#endif

} // namespace
