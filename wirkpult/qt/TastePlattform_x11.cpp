// Native key codes on X11 (and other systems whose toolkit reports X keysyms, such as
// Wayland); TastePlattform_win.cpp has those of Windows.
#include "wirkpult/qt/Tastenname.hpp"
#include "wirkpult/qt/X11Bibliothek.hpp"

#include <QGuiApplication>

#include <mutex>

// The X headers come last: they define macros (KeyPress, None, Bool, ...) that clash with Qt.
#if __has_include(<X11/XKBlib.h>)
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#define WIRKPULT_XKB 1
#endif

namespace wirkpult::tastenplattform {

const char* modifikatorname(const Tasteninfo& t) noexcept {
    // nativeVirtualKey is the X keysym.
    switch (t.nativeVirtualKey) {
    case 0xffe1: return "LeftShift";    // Shift_L
    case 0xffe2: return "RightShift";   // Shift_R
    case 0xffe3: return "LeftControl";  // Control_L
    case 0xffe4: return "RightControl"; // Control_R
    case 0xffe7:                        // Meta_L: the left Alt key with Shift held
    case 0xffe9: return "LeftAlt";      // Alt_L
    case 0xffe8:                        // Meta_R
    case 0xffea:                        // Alt_R
    case 0xfe03: return "RightAlt";     // ISO_Level3_Shift: AltGr, the right Alt key's place
    case 0xffeb: return "LeftSuper";    // Super_L
    case 0xffec: return "RightSuper";   // Super_R
    default: return nullptr;
    }
}

#ifdef WIRKPULT_XKB

namespace {

char32_t zeichenVon(KeySym k) {
    if (k == NoSymbol) return 0;
    if ((k >= 0x20 && k <= 0x7e) || (k >= 0xa0 && k <= 0xff)) return static_cast<char32_t>(k);
    // Unicode keysyms
    if (k >= 0x1000020 && k <= 0x110ffff) return static_cast<char32_t>(k - 0x1000000);
    return ohneName; // dead keys, legacy non-Latin keysym blocks, ...
}

bool istZiffer(char32_t c) { return c >= U'0' && c <= U'9'; }

// The digit or character of a keypad keysym; 0 for the keypad's functions (KP_Home, KP_Enter).
char32_t ziffernblockZeichen(KeySym k) {
    if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<char32_t>(U'0' + (k - XK_KP_0));
    switch (k) {
    case XK_KP_Decimal: return U'.';
    case XK_KP_Separator: return U','; // the decimal key of comma layouts
    case XK_KP_Add: return U'+';
    case XK_KP_Subtract: return U'-';
    case XK_KP_Multiply: return U'*';
    case XK_KP_Divide: return U'/';
    case XK_KP_Equal: return U'=';
    default: return 0;
    }
}

// The keyboard map, read through an X connection of our own: the toolkit reads its connection's
// events itself, so Xlib's copy of the map there would never learn of a layout change. Here
// every lookup first takes in the pending notifications, which refreshes the copy.
class XTastatur {
public:
    char32_t zeichen(unsigned keycode, int gruppe, bool keypad) {
        std::lock_guard sperre(mutex_);
        if (!bereit()) return 0;
        while (pending_(d_) > 0) {
            XEvent ev;
            nextEvent_(d_, &ev);
        }
        const auto kc = static_cast<KeyCode>(keycode);
        // A keypad key has its function on the first level and its digit on the Num Lock one;
        // it is named by the digit.
        if (keypad) {
            for (int ebene = 0; ebene < 2; ++ebene)
                if (char32_t c = ziffernblockZeichen(symbol(kc, gruppe, ebene))) return c;
            return 0;
        }
        char32_t c = zeichenVon(symbol(kc, gruppe, 0));
        // The digit row is named by place: under layouts that put the digits on the Shift level
        // (French, say) the key still is "1".
        if (!istZiffer(c)) {
            const char32_t mitUmschalter = zeichenVon(symbol(kc, gruppe, 1));
            if (istZiffer(mitUmschalter)) c = mitUmschalter;
        }
        return c;
    }

private:
    bool bereit() {
        if (versucht_) return d_ != nullptr;
        versucht_ = true;
        auto oeffne = reinterpret_cast<decltype(&XOpenDisplay)>(x11::funktion("XOpenDisplay"));
        auto name = reinterpret_cast<decltype(&XDisplayString)>(x11::funktion("XDisplayString"));
        symbol_ = reinterpret_cast<decltype(&XkbKeycodeToKeysym)>(x11::funktion("XkbKeycodeToKeysym"));
        pending_ = reinterpret_cast<decltype(&XPending)>(x11::funktion("XPending"));
        nextEvent_ = reinterpret_cast<decltype(&XNextEvent)>(x11::funktion("XNextEvent"));
        auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!oeffne || !symbol_ || !pending_ || !nextEvent_ || !x) return false;
        // The same server as the toolkit's.
        Display* toolkit = x->display();
        d_ = oeffne(toolkit && name ? name(toolkit) : nullptr);
        return d_ != nullptr;
    }

    // The keysym at a level of the key in the group; a key with fewer groups than the active one
    // falls back to its first (X's default is to wrap, which gives the first for one group).
    KeySym symbol(KeyCode kc, int gruppe, int ebene) {
        KeySym k = symbol_(d_, kc, gruppe, ebene);
        if (k == NoSymbol && gruppe != 0) k = symbol_(d_, kc, 0, ebene);
        return k;
    }

    std::mutex mutex_;
    bool versucht_ = false;
    Display* d_ = nullptr; // kept open for the life of the process
    decltype(&XkbKeycodeToKeysym) symbol_ = nullptr;
    decltype(&XPending) pending_ = nullptr;
    decltype(&XNextEvent) nextEvent_ = nullptr;
};

} // namespace

void ergaenze(Tasteninfo& t, std::uint32_t nativeModifiers) {
    // Synthetic events carry no keycode. Qt marks every keypad key itself (keysyms KP_*).
    if (t.nativeScanCode < 8 || t.nativeScanCode > 255) return;
    if (!x11::toolkitAufX11()) return;
    static XTastatur tastatur;
    // The group (layout) of the key press, as the X event state carries it: bits 13 and 14.
    const int gruppe = static_cast<int>((nativeModifiers >> 13) & 3);
    t.zeichen = tastatur.zeichen(t.nativeScanCode, gruppe, t.keypad);
}

#else

void ergaenze(Tasteninfo&, std::uint32_t) {}

#endif

} // namespace wirkpult::tastenplattform
