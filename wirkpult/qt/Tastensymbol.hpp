// Keysyms, the key symbols of X11 and of the xkb keymaps that Wayland compositors hand out
// (the same numbers), read as the character a key is named by. Shared by the X11 and the
// Wayland half of the key naming, which differ only in where they get a key's keysyms.
#pragma once

#include "wirkpult/qt/Tastenbenennung.hpp"

#include <cstdint>

namespace wirkpult::tastenplattform {

// The character of a keysym: Latin-1 and Unicode keysyms; ohneName for every other one (dead
// keys, the legacy non-Latin blocks, functions), 0 for none.
inline char32_t zeichenVon(std::uint32_t k) {
    if (k == 0) return 0; // NoSymbol
    if ((k >= 0x20 && k <= 0x7e) || (k >= 0xa0 && k <= 0xff)) return static_cast<char32_t>(k);
    if (k >= 0x1000020 && k <= 0x110ffff) return static_cast<char32_t>(k - 0x1000000);
    return ohneName;
}

// The digit or character of a keypad keysym; 0 for the keypad's functions (KP_Home, KP_Enter).
inline char32_t ziffernblockZeichen(std::uint32_t k) {
    if (k >= 0xffb0 && k <= 0xffb9) return static_cast<char32_t>(U'0' + (k - 0xffb0)); // KP_0..KP_9
    switch (k) {
    case 0xffae: return U'.'; // KP_Decimal
    case 0xffac: return U','; // KP_Separator: the decimal key of comma layouts
    case 0xffab: return U'+'; // KP_Add
    case 0xffad: return U'-'; // KP_Subtract
    case 0xffaa: return U'*'; // KP_Multiply
    case 0xffaf: return U'/'; // KP_Divide
    case 0xffbd: return U'='; // KP_Equal
    default: return 0;
    }
}

// The character that names a key, from its keysyms in the active layout: symbol(ebene) is the
// keysym at that level (0 for none). A keypad key has its function on the first level and its
// digit on the Num Lock one; it is named by the digit. Every other key by its first level,
// except that the digit row is named by place: under layouts that put the digits on the Shift
// level (French, say) the key still is "1".
template <class Symbol>
char32_t tastenzeichen(const Symbol& symbol, bool keypad) {
    if (keypad) {
        for (int ebene = 0; ebene < 2; ++ebene)
            if (char32_t c = ziffernblockZeichen(symbol(ebene))) return c;
        return 0;
    }
    const auto istZiffer = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    char32_t c = zeichenVon(symbol(0));
    if (!istZiffer(c)) {
        const char32_t mitUmschalter = zeichenVon(symbol(1));
        if (istZiffer(mitUmschalter)) c = mitUmschalter;
    }
    return c;
}

} // namespace wirkpult::tastenplattform
