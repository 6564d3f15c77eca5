// Key names from the browser's key events, the same names as the desktop's: keys with a fixed
// place (Escape, the arrows, F1..F12, the digits, the modifiers, ...) by their physical key
// code (KeyboardEvent.code), whatever the layout; every other key by the character it gives
// at that place without modifiers under the layout in use (so the key right of T is "Z" under
// a German layout). Keys without a name give no key event at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wirkpult::web {

// code: KeyboardEvent.code ("KeyQ", "Digit1", "ShiftRight", ...). zeichen: the character the
// key gives without modifiers under the layout (seite.js learns it from the key events and the
// browser's layout map), 0 when unknown: the key is then named by its place on a US keyboard;
// U+FFFD for a key that gives no character (a dead key).
std::optional<std::string> tastenname(std::string_view code, char32_t zeichen);

// A number for the key's place, the same for its press and its release.
unsigned tastenort(std::string_view code) noexcept;

} // namespace wirkpult::web
