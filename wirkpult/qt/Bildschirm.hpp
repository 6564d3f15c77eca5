// The display heights the start-up needs for the toolkit's scale factor, and that factor's text.
#pragma once

#include <cstdint>
#include <string>

namespace wirkpult {

// Windows (Bildschirm_win.cpp): the system function GetSystemMetrics of User32.dll, both loaded
// by name at the first call; if either is missing the process ends with an error message.
// Elsewhere (Bildschirm_x11.cpp) a stand-in that answers index 0 (width) and 1 (height) of the
// X screen, 0 for other indices or without X.
std::int64_t GetSystemMetrics(int nIndex);

struct Bildschirmhoehen {
    std::int64_t screenY; // the primary display's height in the pixels the process sees
    std::int64_t realY;   // display 0's height in physical pixels; 0 if there is no display
};

// Windows: GetSystemMetrics(1) and the height of the first enumerated display in its current
// mode. X11 does not scale for the process, so there both are the X screen's height (0 without
// an X display).
Bildschirmhoehen bildschirmhoehen();

// The user scale factor for the toolkit: screenY / realY in single precision, six decimals,
// independent of the locale. realY == 0 gives the ratio 1.
std::string skalierungstext(std::int64_t screenY, std::int64_t realY);

} // namespace wirkpult
