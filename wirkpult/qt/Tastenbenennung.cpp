#include "wirkpult/qt/Tastenbenennung.hpp"

#include <QKeyEvent>

#include "wirkpult/Tastenverzeichnis.hpp"

namespace wirkpult {
namespace {

// Keys named by their place on the keyboard, whatever the layout. A keypad key whose place
// nobody reported (a synthetic event) is named as Qt read it: with Num Lock off keypad 7 is
// Home.
std::optional<std::string> lagename(int key) {
    switch (key) {
    case Qt::Key_Escape: return "Escape";
    case Qt::Key_Return: return "Return";
    case Qt::Key_Enter: return "KP_Enter"; // only the keypad has a separate Enter
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "Tab"; // Backtab is Shift+Tab: the same key
    case Qt::Key_Backspace: return "BackSpace";
    case Qt::Key_Insert: return "Insert";
    case Qt::Key_Delete: return "Delete";
    case Qt::Key_Up: return "Up";
    case Qt::Key_Down: return "Down";
    case Qt::Key_Left: return "Left";
    case Qt::Key_Right: return "Right";
    case Qt::Key_PageUp: return "Prior";
    case Qt::Key_PageDown: return "Next";
    case Qt::Key_Home: return "Home";
    case Qt::Key_End: return "End";
    case Qt::Key_Space: return "Space";
    case Qt::Key_Menu: return "Menu";
    case Qt::Key_Print:
    case Qt::Key_SysReq: return "PrintScreen"; // SysReq is Alt+Print
    case Qt::Key_CapsLock: return "CapsLock";
    default: break;
    }
    // Appended, not put in front: see Tastenverzeichnis.cpp (a false GCC warning otherwise).
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return std::string("F").append(std::to_string(key - Qt::Key_F1 + 1));
    return std::nullopt;
}

// The modifier keys, with the side they get when the native codes do not tell it.
const char* modifikatorOhneSeite(int key) {
    switch (key) {
    case Qt::Key_Shift: return "LeftShift";
    case Qt::Key_Control: return "LeftControl";
    case Qt::Key_Alt: return "LeftAlt";
    case Qt::Key_AltGr: return "RightAlt"; // AltGr sits where the right Alt key is
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return "LeftSuper";
    case Qt::Key_Super_R: return "RightSuper";
    default: return nullptr;
    }
}

// Keypad digits (Num Lock on) are named by their place: the same names as the main block.
bool istZiffernblockZiffer(const Tasteninfo& t) { return t.keypad && t.qtKey >= Qt::Key_0 && t.qtKey <= Qt::Key_9; }

} // namespace

std::optional<std::string> tastenname(const Tasteninfo& t) {
    // A keypad key by the digit or character of its place, before Qt's reading of it, which
    // follows Num Lock (keypad 8 is Up with Num Lock off). Keypad Enter has none: by its key.
    if (t.keypad) {
        if (auto n = tastenverzeichnis::zeichenname(t.zeichen)) return n;
    }
    if (auto n = lagename(t.qtKey)) return n;
    if (const char* m = modifikatorOhneSeite(t.qtKey)) {
        const char* seite = tastenplattform::modifikatorname(t);
        return std::string(seite ? seite : m);
    }
    if (istZiffernblockZiffer(t)) return std::string(1, static_cast<char>(t.qtKey));
    if (t.zeichen != 0) return tastenverzeichnis::zeichenname(t.zeichen);
    // No layout information: Qt's code of a Latin key is its (upper-case) character. Under
    // Shift that is the shifted symbol, which mostly has no name; only synthetic events get here.
    if (t.qtKey > 0 && t.qtKey < 0x7f) return tastenverzeichnis::zeichenname(static_cast<char32_t>(t.qtKey));
    return std::nullopt;
}

std::optional<std::string> tastenname(const QKeyEvent& e) {
    Tasteninfo t;
    t.qtKey = e.key();
    t.keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    t.nativeVirtualKey = e.nativeVirtualKey();
    t.nativeScanCode = e.nativeScanCode();
    if (!modifikatorOhneSeite(t.qtKey)) tastenplattform::ergaenze(t, e.nativeModifiers());
    return tastenname(t);
}

} // namespace wirkpult
