// Key names: what a key press is called when it reaches the keyboard listeners ("A", "7",
// "Return", "LeftShift", ...). Keys without a name give no key event at all.
#pragma once

#include <QtCore/qglobal.h>

#include <cstdint>
#include <optional>
#include <string>

QT_FORWARD_DECLARE_CLASS(QKeyEvent)

namespace wirkpult {

// What the naming looks at of a key press.
struct Tasteninfo {
    int qtKey = 0;       // Qt::Key
    bool keypad = false; // Qt::KeypadModifier was set
    std::uint32_t nativeVirtualKey = 0;
    std::uint32_t nativeScanCode = 0;
    char32_t zeichen = 0; // the character the key produces WITHOUT modifiers under
                          // the active layout, 0 if unknown
};

// The naming rule itself. Keys that have a fixed place (Escape, arrows, F1..F12, digits, the
// modifiers, ...) are named by that place; every other key by the character it produces
// without modifiers, so that Shift+1 is still "1" and the key right of T under a German
// layout is "Z". Without that character (synthetic events) Qt's key code stands in for it;
// a keypad key then goes by what Qt reports under the current Num Lock state.
std::optional<std::string> tastenname(const Tasteninfo& t);

// Names a Qt key event; asks the window system for the unmodified character where it can.
std::optional<std::string> tastenname(const QKeyEvent& e);

// The platform half: TastePlattform_win.cpp, or TastePlattform_posix.cpp with its X11 and
// Wayland parts.
namespace tastenplattform {

// Left/right name of a modifier key ("LeftShift", "RightAlt", ...) read from the native key
// codes, or nullptr when they do not tell (no native codes, or not a modifier).
const char* modifikatorname(const Tasteninfo& t) noexcept;

// Stands for what a key produces when that is no character we could name (a dead key, a
// letter the conversion does not know): a character, so the key's name is looked up no further.
inline constexpr char32_t ohneName = U'\uFFFD';

// Adds what the window system knows beyond Qt's key code, for a key that is not a modifier:
// zeichen, the character the key produces without modifiers under the layout active at the
// key press (ohneName, see above), left 0 where the system cannot say (no display, synthetic
// event, ...). For a keypad key zeichen is the digit or character of its place, whatever
// Num Lock, and keypad is set where the native code shows a keypad key Qt did not mark.
// nativeModifiers: the event's, which on X11 carry the layout group.
void ergaenze(Tasteninfo& t, std::uint32_t nativeModifiers);

// ergaenze for a key press under X11, from the X server's keyboard map (nothing without one).
void ergaenzeX11(Tasteninfo& t, std::uint32_t nativeModifiers);

// Whether the X server holds the key of this keycode down now, asked through the naming's own
// connection; none without one.
std::optional<bool> untenX11(std::uint32_t keycode);

} // namespace tastenplattform
} // namespace wirkpult
