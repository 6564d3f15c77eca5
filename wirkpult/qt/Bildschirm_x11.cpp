// The display heights on systems other than Windows, read from the X screen (0 without an X
// display); Bildschirm_win.cpp has those of Windows.
#include "wirkpult/qt/Bildschirm.hpp"
#include "wirkpult/qt/X11Bibliothek.hpp"

namespace wirkpult {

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
