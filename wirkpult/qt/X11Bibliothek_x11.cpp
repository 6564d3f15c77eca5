// The X11 halves' way to X (X11Bibliothek.hpp).
#include "wirkpult/qt/X11Bibliothek.hpp"

#include <QGuiApplication>

#include <dlfcn.h>

namespace wirkpult::x11 {

bool toolkitAufX11() noexcept { return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb"); }

void* funktion(const char* name) noexcept {
    // Never unloaded: the functions are kept by their callers.
    static void* const bibliothek = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return bibliothek ? dlsym(bibliothek, name) : nullptr;
}

} // namespace wirkpult::x11
