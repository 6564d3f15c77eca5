// The display heights on Windows; Bildschirm_x11.cpp has the stand-in for other systems.
#include "wirkpult/qt/Bildschirm.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace wirkpult {
namespace {

// A system library and one of its functions, loaded and resolved by name at their first use.
struct SystemBibliothek {
    const wchar_t* name;
    HMODULE modul = nullptr;
};
struct SystemFunktion {
    SystemBibliothek* bibliothek;
    const char* name;
    FARPROC adresse = nullptr;
};

// Both exist, unresolved, from the library's initialisation on (constant initialisation, so
// before any other static object could call GetSystemMetrics).
constinit SystemBibliothek user32{L"User32.dll"};
constinit SystemFunktion getSystemMetrics{&user32, "GetSystemMetrics"};

[[noreturn]] void fehlt(const char* was, DWORD fehler) {
    std::fprintf(stderr, "wirkpult: %s nicht gefunden (Fehler %lu)\n", was, static_cast<unsigned long>(fehler));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// Resolves both handles at the first call (once, also when threads race for it); ends the
// process if either cannot be found.
FARPROC getSystemMetricsAufgeloest() {
    static const FARPROC adresse = [] {
        // Only from the system directory, never from the program's or the working directory,
        // where a planted DLL of the same name could sit.
        user32.modul = LoadLibraryExW(user32.name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!user32.modul) fehlt("User32.dll", GetLastError());
        getSystemMetrics.adresse = GetProcAddress(getSystemMetrics.bibliothek->modul, getSystemMetrics.name);
        if (!getSystemMetrics.adresse) fehlt("GetSystemMetrics in User32.dll", GetLastError());
        return getSystemMetrics.adresse;
    }();
    return adresse;
}

// Display 0: the first display the system enumerates.
struct ErsterBildschirm {
    bool gefunden = false;
    HMONITOR monitor = nullptr;
    RECT rechteck{};
};

BOOL CALLBACK ersterBildschirm(HMONITOR monitor, HDC, LPRECT rechteck, LPARAM daten) {
    auto* e = reinterpret_cast<ErsterBildschirm*>(daten);
    e->gefunden = true;
    e->monitor = monitor;
    if (rechteck) e->rechteck = *rechteck;
    return FALSE; // the first one is all we want
}

// Height of display 0 in physical pixels: from its current mode, else its rectangle as
// enumerated, else 0 (no display). Computed in 64 bits: the rectangle's LONGs cannot overflow.
std::int64_t physischeHoehe() {
    ErsterBildschirm e;
    EnumDisplayMonitors(nullptr, nullptr, ersterBildschirm, reinterpret_cast<LPARAM>(&e));
    if (!e.gefunden) return 0;
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (e.monitor && GetMonitorInfoW(e.monitor, &info)) {
        DEVMODEW modus{};
        modus.dmSize = sizeof modus;
        if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &modus))
            return static_cast<std::int64_t>(modus.dmPelsHeight);
    }
    return static_cast<std::int64_t>(e.rechteck.bottom) - static_cast<std::int64_t>(e.rechteck.top);
}

} // namespace

std::int64_t GetSystemMetrics(int nIndex) {
    using GetSystemMetricsFn = int(WINAPI*)(int);
    // Through void (*)(): FARPROC's own type is unrelated to the function's.
    const auto f = reinterpret_cast<GetSystemMetricsFn>(reinterpret_cast<void (*)()>(getSystemMetricsAufgeloest()));
    return f(nIndex);
}

Bildschirmhoehen bildschirmhoehen() {
    const std::int64_t screenY = GetSystemMetrics(1); // SM_CYSCREEN
    return {screenY, physischeHoehe()};
}

} // namespace wirkpult
