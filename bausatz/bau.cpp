// bau: builds a learner's program with the Windows kit's own compiler and starts it.
//   bau                   main.cpp of the current folder
//   bau DATEI.cpp ...     those files; further arguments (-O2, ...) go to g++ as they are
// The program is named after the first file (main.cpp gives main.exe) and lands in the current
// folder. GCC's messages appear as GCC writes them; when it fails, bau ends with exit status 1
// and starts nothing (the old program is deleted first, so none is left to start by mistake).
// Otherwise it starts the program in the current folder, waits for it and ends with its exit
// status, saying so when that is not 0 (a crash's exception code among them).
//
// The flags come from lib\wirkpult-bau.txt, written from the library's pkg-config file when
// the kit was made: a section [uebersetzen] of compile flags, one per line, and [binden] of
// link flags, "${kit}" standing for the kit's folder. Everything goes through Windows' wide
// functions, so a folder of any name works (C:\Users\Jürgen Müller\...); GCC's own programs
// take UTF-8 as their code page (the kit's compiler is built so).
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring ausUtf8(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string nachUtf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// A line of bau's own on standard error: to a console in UTF-16, whatever its code page;
// elsewhere (a pipe, a file) in UTF-8.
void sage(const std::wstring& text) {
    const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring zeile = L"bau: " + text + L"\n";
    DWORD n = 0;
    if (GetConsoleMode(h, &n)) {
        WriteConsoleW(h, zeile.data(), static_cast<DWORD>(zeile.size()), &n, nullptr);
    } else {
        const std::string u = nachUtf8(zeile);
        WriteFile(h, u.data(), static_cast<DWORD>(u.size()), &n, nullptr);
    }
}

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring gequotet(const std::wstring& a) {
    if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos) return a;
    std::wstring r = L"\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t schraeg = 0;
        while (i < a.size() && a[i] == L'\\') {
            ++i;
            ++schraeg;
        }
        if (i == a.size()) {
            r.append(schraeg * 2, L'\\');
            break;
        }
        if (a[i] == L'"') {
            r.append(schraeg * 2 + 1, L'\\');
        } else {
            r.append(schraeg, L'\\');
        }
        r += a[i];
    }
    return r + L"\"";
}

// The folder bau.exe lies in.
std::wstring eigenerOrdner() {
    std::wstring pfad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size()));
        if (n == 0) return L".";
        if (n < pfad.size()) {
            pfad.resize(n);
            break;
        }
        pfad.resize(pfad.size() * 2);
    }
    return pfad.substr(0, pfad.find_last_of(L"\\/"));
}

std::wstring vollerPfad(const std::wstring& pfad) {
    const DWORD n = GetFullPathNameW(pfad.c_str(), 0, nullptr, nullptr);
    if (n == 0) return pfad;
    std::wstring voll(n, L'\0');
    const DWORD m = GetFullPathNameW(pfad.c_str(), n, voll.data(), nullptr);
    voll.resize(m);
    return voll;
}

bool liesDatei(const std::wstring& pfad, std::string& inhalt) {
    const HANDLE h = CreateFileW(pfad.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    char puffer[4096];
    DWORD n = 0;
    while (ReadFile(h, puffer, sizeof puffer, &n, nullptr) && n > 0) inhalt.append(puffer, n);
    CloseHandle(h);
    return true;
}

struct Flaggen {
    std::vector<std::wstring> uebersetzen, binden;
};

// lib\wirkpult-bau.txt: lines in sections, "${kit}" replaced by the kit's folder.
bool liesFlaggen(const std::wstring& kit, Flaggen& f) {
    std::string text;
    if (!liesDatei(kit + L"\\lib\\wirkpult-bau.txt", text)) return false;
    std::vector<std::wstring>* ziel = nullptr;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) ende = text.size();
        std::string zeile = text.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.empty() || zeile[0] == '#') continue;
        if (zeile == "[uebersetzen]") {
            ziel = &f.uebersetzen;
        } else if (zeile == "[binden]") {
            ziel = &f.binden;
        } else if (ziel) {
            std::wstring w = ausUtf8(zeile);
            for (std::size_t p; (p = w.find(L"${kit}")) != std::wstring::npos;) w.replace(p, 6, kit);
            ziel->push_back(std::move(w));
        }
    }
    return true;
}

enum class Art { Option, Quelle, Kopf };

Art artVon(const std::wstring& a) {
    const std::size_t punkt = a.find_last_of(L'.');
    if (punkt == std::wstring::npos || a[0] == L'-') return Art::Option;
    std::wstring endung = a.substr(punkt + 1);
    for (auto& c : endung) c = static_cast<wchar_t>(towlower(c));
    if (endung == L"cpp" || endung == L"cc" || endung == L"cxx" || endung == L"c") return Art::Quelle;
    if (endung == L"hpp" || endung == L"h" || endung == L"hh" || endung == L"hxx") return Art::Kopf;
    return Art::Option;
}

// Runs the program with the arguments in the current folder, on this console, and waits: its
// exit status, or false when it could not be started (GetLastError says why).
bool fuehreAus(const std::wstring& programm, const std::vector<std::wstring>& argumente, DWORD& status) {
    std::wstring zeile = gequotet(programm);
    for (const auto& a : argumente) zeile += L" " + gequotet(a);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(programm.c_str(), zeile.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hProcess);
    return true;
}

// Ctrl+C reaches the program bau started, which decides what it means; bau waits for its end.
BOOL WINAPI strgC(DWORD) { return TRUE; }

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring bin = eigenerOrdner();
    const std::wstring kit = bin.substr(0, bin.find_last_of(L"\\/"));
    Flaggen flaggen;
    if (!liesFlaggen(kit, flaggen)) {
        sage(L"die Datei " + kit +
             L"\\lib\\wirkpult-bau.txt fehlt; ist der Ordner des Bausatzes vollständig ausgepackt?");
        return 2;
    }

    std::vector<std::wstring> dateien, optionen;
    for (int i = 1; i < argc; ++i) {
        switch (artVon(argv[i])) {
        case Art::Quelle: dateien.push_back(argv[i]); break;
        case Art::Option: optionen.push_back(argv[i]); break;
        case Art::Kopf:
            // A header named as a file to build would make g++ precompile it: it comes in by
            // #include.
            sage(std::wstring(argv[i]) +
                 L" ist ein Header: er kommt mit #include hinein und wird nicht selbst übersetzt.");
            break;
        }
    }
    if (dateien.empty()) {
        if (GetFileAttributesW(L"main.cpp") == INVALID_FILE_ATTRIBUTES) {
            sage(L"in diesem Ordner (" + vollerPfad(L".") + L") gibt es keine main.cpp.");
            sage(L"Wechsle mit cd in den Ordner deines Programms, oder nenne die Dateien: bau datei.cpp");
            return 2;
        }
        dateien.push_back(L"main.cpp");
    }
    std::wstring name = dateien.front();
    name = name.substr(0, name.find_last_of(L'.')) + L".exe";

    if (!DeleteFileW(name.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        sage(name + L" lässt sich nicht ersetzen: läuft das Programm noch? Schließe sein Fenster und rufe bau noch "
                    L"einmal auf.");
        return 1;
    }

    // The kit's programs and DLLs first on the PATH of everything started from here.
    std::wstring pfad = bin;
    if (const DWORD n = GetEnvironmentVariableW(L"PATH", nullptr, 0); n > 0) {
        std::wstring alt(n, L'\0');
        alt.resize(GetEnvironmentVariableW(L"PATH", alt.data(), n));
        pfad += L";" + alt;
    }
    SetEnvironmentVariableW(L"PATH", pfad.c_str());
    SetConsoleCtrlHandler(strgC, TRUE);

    // Line tables for a crash's addresses, warnings as in the project's own build; the
    // learner's options after them, so that they win.
    std::vector<std::wstring> gxx = {L"-g1", L"-Wall", L"-Wextra"};
    gxx.insert(gxx.end(), flaggen.uebersetzen.begin(), flaggen.uebersetzen.end());
    gxx.insert(gxx.end(), optionen.begin(), optionen.end());
    gxx.insert(gxx.end(), dateien.begin(), dateien.end());
    gxx.push_back(L"-o");
    gxx.push_back(name);
    gxx.insert(gxx.end(), flaggen.binden.begin(), flaggen.binden.end());

    std::wstring liste;
    for (const auto& d : dateien) liste += (liste.empty() ? L"" : L" ") + d;
    sage(L"übersetze " + liste + L" ...");
    DWORD status = 0;
    if (!fuehreAus(bin + L"\\g++.exe", gxx, status)) {
        sage(L"der Compiler " + bin + L"\\g++.exe lässt sich nicht starten (Fehler " + std::to_wstring(GetLastError()) +
             L").");
        return 1;
    }
    if (status != 0) {
        sage(L"Fehler beim Übersetzen (siehe oben); " + name + L" wurde nicht gestartet.");
        return 1;
    }

    sage(L"starte " + name);
    if (!fuehreAus(vollerPfad(name), {}, status)) {
        sage(name + L" lässt sich nicht starten (Fehler " + std::to_wstring(GetLastError()) + L").");
        return 1;
    }
    // A crash ends a program with the exception's code (0xC0000005 for a bad memory access):
    // said here, as its window just vanished.
    if (status >= 0xC0000000u) {
        wchar_t code[16];
        swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(status));
        sage(name + L" ist abgestürzt (Ausnahme " + code + L").");
    } else if (status != 0) {
        sage(name + L" endete mit Status " + std::to_wstring(status) + L".");
    }
    return static_cast<int>(status);
}
