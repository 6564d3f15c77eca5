// The scale text on every system; the display heights for systems other than Windows
// (Bildschirm_win.cpp has those of Windows).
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

#ifndef _WIN32

#include <dlfcn.h>

namespace wirkpult {

namespace x11 {

void* funktion(const char* name) noexcept {
    // Loaded by name rather than linked, so that the library runs without X and builds without
    // the X development files. Never unloaded: the functions are kept by their callers.
    static void* const bibliothek = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return bibliothek ? dlsym(bibliothek, name) : nullptr;
}

} // namespace x11

namespace {

struct Bildschirmgroesse {
    std::int64_t breite = 0;
    std::int64_t hoehe = 0;
};

// The default screen of the X display named by $DISPLAY, read through a connection of its own
// (the toolkit's does not exist yet when the start-up asks). 0 × 0 without X.
Bildschirmgroesse xBildschirm() {
    struct Display; // opaque
    using OeffneFn = Display* (*)(const char*);
    using BildschirmFn = int (*)(Display*);
    using MassFn = int (*)(Display*, int);
    using SchliesseFn = int (*)(Display*);
    auto oeffne = reinterpret_cast<OeffneFn>(x11::funktion("XOpenDisplay"));
    auto standard = reinterpret_cast<BildschirmFn>(x11::funktion("XDefaultScreen"));
    auto breite = reinterpret_cast<MassFn>(x11::funktion("XDisplayWidth"));
    auto hoehe = reinterpret_cast<MassFn>(x11::funktion("XDisplayHeight"));
    auto schliesse = reinterpret_cast<SchliesseFn>(x11::funktion("XCloseDisplay"));
    if (!oeffne || !standard || !breite || !hoehe || !schliesse) return {};
    Display* d = oeffne(nullptr);
    if (!d) return {};
    const int s = standard(d);
    Bildschirmgroesse g{breite(d, s), hoehe(d, s)};
    schliesse(d);
    return g;
}

} // namespace

std::int64_t GetSystemMetrics(int nIndex) {
    if (nIndex == 0) return xBildschirm().breite;
    if (nIndex == 1) return xBildschirm().hoehe;
    return 0;
}

Bildschirmhoehen bildschirmhoehen() {
    const std::int64_t h = GetSystemMetrics(1);
    return {h, h};
}

} // namespace wirkpult

#endif
