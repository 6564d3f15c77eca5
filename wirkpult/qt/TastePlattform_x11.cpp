// The X11 half of the key naming: the unmodified character of a key under the layout of the
// key press, from the X server's keyboard map. TastePlattform_posix.cpp chooses it or the
// Wayland half; TastePlattform_win.cpp is Windows' naming.
#include "wirkpult/qt/Tastenbenennung.hpp"
#include "wirkpult/qt/Tastensymbol.hpp"
#include "wirkpult/qt/X11Bibliothek.hpp"

#include <QGuiApplication>

#include <mutex>

// The X headers come last: they define macros (KeyPress, None, Bool, ...) that clash with Qt.
#if __has_include(<X11/XKBlib.h>)
#include <X11/XKBlib.h>
#define WIRKPULT_XKB 1
#endif

namespace wirkpult::tastenplattform {

#ifdef WIRKPULT_XKB

namespace {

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
        return tastenzeichen([&](int ebene) { return static_cast<std::uint32_t>(symbol(kc, gruppe, ebene)); }, keypad);
    }

    std::optional<bool> unten(unsigned keycode) {
        std::lock_guard sperre(mutex_);
        if (!bereit() || !tastenfeld_ || keycode > 255) return std::nullopt;
        char feld[32] = {};
        tastenfeld_(d_, feld); // one bit per keycode
        return (static_cast<unsigned char>(feld[keycode / 8]) >> (keycode % 8) & 1u) != 0;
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
        tastenfeld_ = reinterpret_cast<decltype(&XQueryKeymap)>(x11::funktion("XQueryKeymap"));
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
    decltype(&XQueryKeymap) tastenfeld_ = nullptr;
};

XTastatur& xTastatur() {
    static XTastatur tastatur;
    return tastatur;
}

} // namespace

void ergaenzeX11(Tasteninfo& t, std::uint32_t nativeModifiers) {
    // Synthetic events carry no keycode. Qt marks every keypad key itself (keysyms KP_*).
    if (t.nativeScanCode < 8 || t.nativeScanCode > 255) return;
    if (!x11::toolkitAufX11()) return;
    // The group (layout) of the key press, as the X event state carries it: bits 13 and 14.
    const int gruppe = static_cast<int>((nativeModifiers >> 13) & 3);
    t.zeichen = xTastatur().zeichen(t.nativeScanCode, gruppe, t.keypad);
}

std::optional<bool> untenX11(std::uint32_t keycode) {
    if (keycode < 8 || keycode > 255 || !x11::toolkitAufX11()) return std::nullopt;
    return xTastatur().unten(keycode);
}

#else

void ergaenzeX11(Tasteninfo&, std::uint32_t) {}

std::optional<bool> untenX11(std::uint32_t) { return std::nullopt; }

#endif

} // namespace wirkpult::tastenplattform
