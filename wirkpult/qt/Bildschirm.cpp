// The scale text, the same on every system; the display heights are in the platform halves
// (Bildschirm_x11.cpp, Bildschirm_win.cpp).
#include "wirkpult/qt/Bildschirm.hpp"

#include <charconv>

namespace wirkpult {

std::string skalierungstext(std::int64_t screenY, std::int64_t realY) {
    // Every 64-bit value converts to a finite float. With |realY| >= 1 the quotient lies between
    // 2^-63 and 2^63 in magnitude, so it is finite and never divides by zero. Without a display
    // height (0) there is nothing to correct for: ratio 1.
    float ry = 1.0f;
    if (realY != 0) ry = static_cast<float>(screenY) / static_cast<float>(realY);
    if (ry == 0.0f) ry = 0.0f; // -0 (0 over a negative height) reads as 0 too
    // "%f" in the C locale, whatever locale the process has: fixed, six decimals. The longest
    // text, -2^63, has 27 characters.
    char puffer[64];
    auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, ry, std::chars_format::fixed, 6);
    (void)fehler; // the buffer holds every value ry can take
    return std::string(puffer, ende);
}

} // namespace wirkpult
