// The display heights of Windows, for real: this program runs under Wine on an X server of a
// known size (see unter-wine) and checks what the start-up relies on. The two handles of
// GetSystemMetrics exist unresolved from the start and are resolved at the first call, also
// when several threads make it at once; GetSystemMetrics(1) answers the display's height; the
// display-bounds query answers display 0's height; at 100 % scaling the scale text is 1.
//
//   bildschirm.exe BREITE HOEHE   the checks, for a display of BREITE x HOEHE pixels
//
// The file under test is included rather than linked, so that this program sees its handles.
#include "wirkpult/qt/Bildschirm_win.cpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

int fehler = 0;

void pruefe(bool gut, const std::string& was) {
    std::printf("%s %s\n", gut ? "ok    " : "FAILED", was.c_str());
    if (!gut) ++fehler;
}

bool unaufgeloest() { return wirkpult::user32.modul == nullptr && wirkpult::getSystemMetrics.adresse == nullptr; }

// Read while the program's static objects are made, before main.
const bool unaufgeloestVorMain = unaufgeloest();

// The first calls, from several threads at once.
constexpr int faeden = 8;
HANDLE los = nullptr;
std::int64_t antwort[faeden];

DWORD WINAPI ersterAufruf(LPVOID nummer) {
    WaitForSingleObject(los, INFINITE);
    antwort[reinterpret_cast<std::intptr_t>(nummer)] = wirkpult::GetSystemMetrics(1);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BREITE HOEHE\n", argv[0]);
        return 2;
    }
    const std::int64_t breite = std::atoll(argv[1]), hoehe = std::atoll(argv[2]);
    const std::string H = std::to_string(hoehe);

    // The setting the checks below assume, read without GetSystemMetrics.
    HDC bildschirm = GetDC(nullptr);
    const int dpi = GetDeviceCaps(bildschirm, LOGPIXELSY);
    ReleaseDC(nullptr, bildschirm);
    pruefe(dpi == 96, "the display runs at 100 % scaling (" + std::to_string(dpi) + " dpi)");

    pruefe(std::wcscmp(wirkpult::user32.name, L"User32.dll") == 0 &&
               std::strcmp(wirkpult::getSystemMetrics.name, "GetSystemMetrics") == 0 &&
               wirkpult::getSystemMetrics.bibliothek == &wirkpult::user32,
           "the handles name User32.dll and its GetSystemMetrics");
    pruefe(unaufgeloestVorMain, "before main both handles exist, unresolved");
    pruefe(unaufgeloest(), "before the first call both are still unresolved");

    los = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE faden[faeden];
    for (int i = 0; i < faeden; ++i)
        faden[i] = CreateThread(nullptr, 0, ersterAufruf, reinterpret_cast<LPVOID>(static_cast<std::intptr_t>(i)), 0,
                                nullptr);
    SetEvent(los);
    WaitForMultipleObjects(faeden, faden, TRUE, INFINITE);
    bool alle = true;
    for (int i = 0; i < faeden; ++i) {
        alle = alle && antwort[i] == hoehe;
        CloseHandle(faden[i]);
    }
    pruefe(alle, "the first call, from " + std::to_string(faeden) + " threads at once, answers " + H + " in each");

    const HMODULE modul = GetModuleHandleW(L"user32.dll");
    pruefe(modul != nullptr && wirkpult::user32.modul == modul, "after it user32 is the loaded User32.dll");
    pruefe(modul != nullptr && wirkpult::getSystemMetrics.adresse != nullptr &&
               wirkpult::getSystemMetrics.adresse == GetProcAddress(modul, "GetSystemMetrics"),
           "and getSystemMetrics its GetSystemMetrics");

    const std::int64_t y = wirkpult::GetSystemMetrics(1);
    pruefe(y == hoehe && y == ::GetSystemMetrics(SM_CYSCREEN),
           "GetSystemMetrics(1) is " + std::to_string(y) + ", the display's height " + H);
    pruefe(wirkpult::GetSystemMetrics(0) == breite,
           "GetSystemMetrics(0) is the display's width " + std::to_string(breite));

    const wirkpult::Bildschirmhoehen h = wirkpult::bildschirmhoehen();
    pruefe(h.screenY == hoehe, "bildschirmhoehen: screenY " + std::to_string(h.screenY));
    pruefe(h.realY == hoehe, "bildschirmhoehen: display 0 is " + std::to_string(h.realY) + " high");

    const std::string text = wirkpult::skalierungstext(h.screenY, h.realY);
    pruefe(text == "1.000000", "at 100 % scaling the scale text is \"" + text + "\"");

    std::printf("%s\n", fehler ? "display checks FAILED" : "display checks passed");
    return fehler ? 1 : 0;
}
