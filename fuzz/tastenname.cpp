// The key naming with arbitrary key records: it never crashes, answers the same twice, and
// answers either nothing or a name of the key vocabulary.
//
// Input: the record's fields one after another, each chosen by a byte between a value that
// matters to the naming (Qt's key codes, X keysyms of the modifiers, letters, digits, signs)
// and raw bits.
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "Eingabe.hpp"
#include "wirkpult/qt/Tastenbenennung.hpp"

namespace {

// Builds the set on the first call and hands out the same one afterwards, so the many runs of one
// fuzzing process don't rebuild it. A name that tastenname newly learns to return has to be added
// here too, or the harness aborts on it.
const std::set<std::string>& wortschatz() {
    static const std::set<std::string> w = [] {
        std::set<std::string> s = {
            "Escape",   "Return",    "KP_Enter",   "Tab",        "BackSpace",   "Insert",       "Delete",
            "Up",       "Down",      "Left",       "Right",      "Prior",       "Next",         "Home",
            "End",      "Space",     "LeftShift",  "RightShift", "LeftControl", "RightControl", "LeftAlt",
            "RightAlt", "LeftSuper", "RightSuper", "Menu",       "PrintScreen", "CapsLock",
        };
        for (int i = 1; i <= 12; ++i) s.insert("F" + std::to_string(i));
        for (char c = '0'; c <= '9'; ++c) s.insert(std::string(1, c));
        for (char c = 'A'; c <= 'Z'; ++c) s.insert(std::string(1, c));
        // The std::string leaves out the literal's closing NUL. Looping over the literal itself
        // would also insert a one-character name made of that NUL.
        for (const char c : std::string("',-./*`;+=[\\]")) s.insert(std::string(1, c));
        return s;
    }();
    return w;
}

// Plain int rather than Qt::Key, so that numbers outside the enum fit as well, such as -1 or 0x61,
// the ASCII code of a small a where Qt::Key_A is 0x41.
const int qtTasten[] = {
    Qt::Key_Escape,
    Qt::Key_Tab,
    Qt::Key_Backtab,
    Qt::Key_Backspace,
    Qt::Key_Return,
    Qt::Key_Enter,
    Qt::Key_Insert,
    Qt::Key_Delete,
    Qt::Key_Pause,
    Qt::Key_Print,
    Qt::Key_SysReq,
    Qt::Key_Clear,
    Qt::Key_Home,
    Qt::Key_End,
    Qt::Key_Left,
    Qt::Key_Up,
    Qt::Key_Right,
    Qt::Key_Down,
    Qt::Key_PageUp,
    Qt::Key_PageDown,
    Qt::Key_Shift,
    Qt::Key_Control,
    Qt::Key_Meta,
    Qt::Key_Alt,
    Qt::Key_AltGr,
    Qt::Key_CapsLock,
    Qt::Key_NumLock,
    Qt::Key_ScrollLock,
    Qt::Key_F1,
    Qt::Key_F12,
    Qt::Key_F13,
    Qt::Key_F35,
    Qt::Key_Super_L,
    Qt::Key_Super_R,
    Qt::Key_Menu,
    Qt::Key_Space,
    Qt::Key_Dead_Grave,
    Qt::Key_Adiaeresis,
    Qt::Key_ssharp,
    Qt::Key_NumberSign,
    Qt::Key_Less,
    Qt::Key_unknown,
    Qt::Key_0,
    Qt::Key_5,
    Qt::Key_9,
    Qt::Key_A,
    Qt::Key_Z,
    Qt::Key_Comma,
    Qt::Key_Period,
    Qt::Key_Asterisk,
    Qt::Key_Plus,
    Qt::Key_Minus,
    Qt::Key_Slash,
    Qt::Key_Equal,
    0,
    -1,
    0x7f,
    0x61,
};

// Serves both the virtual key and the scan code, so keysyms also turn up as scan codes and small
// numbers as virtual keys.
const std::uint32_t nativeCodes[] = {
    0xffe1, 0xffe2, 0xffe3, 0xffe4, 0xffe7, 0xffe8, 0xffe9, 0xffea, 0xffeb, 0xffec, 0xfe03, 0x2a,
    0x36,   0x1d,   0x11d,  0x38,   0x138,  0x5b,   0x5c,   0,      8,      255,    256,    0xffffffff,
};

// The last entry lies beyond U+10FFFF and needs the cast, since no character literal can express
// it.
const char32_t zeichen[] = {
    0,         U'a',      U'z',    U'A',    U'Z',          U'0',
    U'9',      U'\'',     U',',    U'-',    U'.',          U'/',
    U'*',      U'`',      U';',    U'+',    U'=',          U'[',
    U'\\',     U']',      U'#',    U'<',    U' ',          U'\u00e4',
    U'\u00df', U'\uFFFD', U'\x7f', U'\x1b', U'\U0010FFFF', static_cast<char32_t>(0xffffffffu),
};

// Bytes below 192 pick from the table modulo its length, the rest take raw bits. With the 24
// native codes, 100 gives index 4, 0xffe7, while 200 reads four more bytes. A table must stay
// within 192 entries for all of them to be reachable, and changing its length gives stored inputs
// another meaning.
template <class T, std::size_t N>
T feld(fuzz::Leser& l, const T (&tabelle)[N]) {
    const std::uint8_t wahl = l.byte();
    if (wahl < 192) return tabelle[wahl % N];
    return static_cast<T>(l.bytes(sizeof(T)));
}

// Prints the whole record so the case can be rebuilt by hand, then aborts, which libFuzzer reports
// as a crash.
[[noreturn]] void fehler(const char* was, const wirkpult::Tasteninfo& t, const std::string& name) {
    std::fprintf(stderr, "%s: \"%s\"\n  qtKey %#x keypad %d virtual %#x scan %#x zeichen %#x\n", was, name.c_str(),
                 static_cast<unsigned>(t.qtKey), t.keypad, static_cast<unsigned>(t.nativeVirtualKey),
                 static_cast<unsigned>(t.nativeScanCode), static_cast<unsigned>(t.zeichen));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    fuzz::Leser l(daten, groesse);
    wirkpult::Tasteninfo t;
    // The order of these reads is the input format; swapping two of them reinterprets every stored
    // input.
    t.qtKey = feld(l, qtTasten);
    t.keypad = l.byte() & 1;
    t.nativeVirtualKey = feld(l, nativeCodes);
    t.nativeScanCode = feld(l, nativeCodes);
    t.zeichen = feld(l, zeichen);

    const std::optional<std::string> name = wirkpult::tastenname(t);
    // Comparing the optionals also catches a name on one call and nothing on the other. The report
    // shows the first answer, as "" if there was none.
    if (name != wirkpult::tastenname(t)) fehler("a second call names the key otherwise", t, name.value_or(""));
    if (name && !wortschatz().count(*name)) fehler("a name outside the key vocabulary", t, *name);
    return 0;
}
