// The crash report's parts common to the systems: the kinds' texts, whose code a frame is, the
// choice of the place to name, the message, and the symbolizer: GCC's libbacktrace reads the
// program's line tables (ELF on Linux, PE/COFF on Windows), libiberty's demangler makes the
// names readable. Both work without the heap where the system has mmap (libbacktrace says so
// in its backtrace-supported.h, BACKTRACE_USES_MALLOC 0; the demangler's callback form never
// allocates), so that a crash inside malloc does not hang the report.
#include "Absturz.hpp"

#include <algorithm>
#include <cstring>

#if WIRKPULT_SYMBOLE
#include <backtrace.h>
// libiberty's own switch: the system declares basename itself (libiberty.h would declare it
// anew, in conflict with the C library's).
#define HAVE_DECL_BASENAME 1
#include <demangle.h>
#endif

namespace wirkpult::absturz {

std::string_view text(Art art) noexcept {
    switch (art) {
    case Art::Speicher: return "Speicherzugriff auf eine ungueltige Adresse, oft ein nullptr";
    case Art::Stapel:
        return "Stapelueberlauf: zu viele Aufrufe ineinander, oft eine Funktion, die sich ohne Ende selbst "
               "aufruft";
    case Art::Division: return "Division einer ganzen Zahl durch 0 (oder der kleinsten Zahl durch -1)";
    case Art::Befehl:
        return "ungueltiger Maschinenbefehl, etwa eine Funktion mit Ergebnis, die ohne return endet, oder "
               "__builtin_trap()";
    case Art::Abbruch: return "abgebrochen mit abort(), etwa von einem assert, das nicht galt";
    case Art::Ausnahme: return "eine Ausnahme, die kein catch faengt";
    }
    return "unbekannter Absturz";
}

namespace {

bool beginntMit(std::string_view s, std::string_view anfang) noexcept { return s.substr(0, anfang.size()) == anfang; }

// Windows' line tables may write a path with backslashes; the rules below look at '/'.
bool gleicherPfad(std::string_view datei, std::string_view muster, bool nurAnfang) noexcept {
    for (std::size_t ab = 0; ab + muster.size() <= datei.size(); ++ab) {
        bool gleich = true;
        for (std::size_t i = 0; i < muster.size() && gleich; ++i) {
            const char c = datei[ab + i] == '\\' ? '/' : datei[ab + i];
            const char m = muster[i] == '\\' ? '/' : muster[i];
            gleich = c == m;
        }
        if (gleich) return true;
        if (nurAnfang) return false;
    }
    return false;
}

bool absolut(std::string_view datei) noexcept {
    if (beginntMit(datei, "/") || beginntMit(datei, "\\")) return true;
    // A drive: "C:/..." or "C:\...".
    return datei.size() > 2 && datei[1] == ':' && (datei[2] == '/' || datei[2] == '\\');
}

std::string_view dateiname(std::string_view pfad) noexcept {
    const auto schnitt = pfad.find_last_of("/\\");
    return schnitt == std::string_view::npos ? pfad : pfad.substr(schnitt + 1);
}

} // namespace

Herkunft herkunft(std::string_view datei, std::string_view bibliothek) noexcept {
    if (!bibliothek.empty() && gleicherPfad(datei, bibliothek, true)) return Herkunft::Bibliothek;
    if (gleicherPfad(datei, "/include/wirkpult/", false)) return Herkunft::Bibliothek;
    // Relative paths: the C library's and other system libraries' line tables, made where they
    // were built; a learner's file always comes with its folder.
    if (!absolut(datei)) return Herkunft::Laufzeit;
    constexpr std::string_view laufzeit[] = {
        "/include/c++/",   // the standard library's headers (GCC's, clang's, MinGW's)
        "/include/Qt",     // Qt's headers (QtCore/, QtGui/, ...) where Qt was installed
        "/lib/gcc/",       // the compiler's own headers and libraries
        "/mingw-w64-crt/", // MinGW's start-up code
        "/libgcc/",        // the compiler's runtime built from its source
    };
    for (const std::string_view m : laufzeit)
        if (gleicherPfad(datei, m, false)) return Herkunft::Laufzeit;
    if (gleicherPfad(datei, "/usr/include/", true)) return Herkunft::Laufzeit;
    return Herkunft::Lernender;
}

Herkunft herkunft(std::string_view datei) noexcept {
#ifdef WIRKPULT_QUELLORDNER
    return herkunft(datei, WIRKPULT_QUELLORDNER);
#else
    return herkunft(datei, {});
#endif
}

// ---- the line ---------------------------------------------------------------------------------

Zeile& Zeile::operator<<(std::string_view s) noexcept {
    const std::size_t n = std::min(s.size(), sizeof puffer_ - laenge_);
    std::memcpy(puffer_ + laenge_, s.data(), n);
    laenge_ += n;
    return *this;
}

Zeile& Zeile::operator<<(std::int64_t n) noexcept {
    char ziffern[24];
    std::size_t i = sizeof ziffern;
    // In unsigned arithmetic, so that the smallest value has its digits too.
    std::uint64_t u = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do {
        ziffern[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (n < 0) ziffern[--i] = '-';
    return *this << std::string_view(ziffern + i, sizeof ziffern - i);
}

// ---- the place --------------------------------------------------------------------------------

void Ortswahl::merke(Ort& o, std::string_view datei, int zeile, std::string_view funktion) noexcept {
    o.funktion.leere();
    o.funktion << funktion;
    o.datei.leere();
    o.datei << dateiname(datei);
    o.zeile = zeile;
    o.da = true;
}

void Ortswahl::frame(bool imProgramm, std::string_view datei, int zeile, std::string_view funktion) noexcept {
    if (lernender_ || datei.empty()) return;
    switch (herkunft(datei)) {
    case Herkunft::Lernender:
        if (!imProgramm) return;
        merke(lernend_, datei, zeile, funktion);
        lernender_ = true;
        return;
    case Herkunft::Bibliothek:
        // The report's own frames, which the handler runs on, say nothing.
        if (bibliothek_.da || beginntMit(dateiname(datei), "Absturz")) return;
        merke(bibliothek_, datei, zeile, funktion);
        return;
    case Herkunft::Laufzeit: return;
    }
}

void Ortswahl::schreibe(Zeile& z) const noexcept {
    const Ort& o = lernender_ ? lernend_ : bibliothek_;
    if (!o.da) return;
    z << " in ";
    if (!lernender_) z << "der Bibliothek, in ";
    if (!o.funktion.text().empty()) z << o.funktion.text() << " ";
    z << "(" << o.datei.text();
    if (o.zeile > 0) z << ", Zeile " << std::int64_t{o.zeile};
    z << ")";
}

void schreibeMeldung(Zeile& z, Art art, std::string_view zusatz, const Ortswahl* ort) noexcept {
    z << "wirkpult: Absturz";
    if (ort) ort->schreibe(z);
    z << ": " << text(art);
    if (!zusatz.empty()) z << ": " << zusatz;
    z << ". Das Programm endet hier.";
    if (ort && !ort->da())
        z << " (Funktion, Datei und Zeile nennt diese Meldung, wenn das Programm mit Zeilentabellen gebaut ist: "
             "-g, in CMake der Typ Debug.)";
}

// ---- the symbolizer ---------------------------------------------------------------------------

#if WIRKPULT_SYMBOLE

namespace {

backtrace_state* zustand = nullptr;

void still(void*, const char*, int) {}

void haengeAn(const char* s, std::size_t n, void* z) { *static_cast<Zeile*>(z) << std::string_view(s, n); }

struct Sammlung {
    std::uintptr_t* pcs;
    std::size_t n, max;
};

int beiPc(void* d, std::uintptr_t pc) {
    auto* s = static_cast<Sammlung*>(d);
    if (s->n == s->max) return 1;
    s->pcs[s->n++] = pc;
    return 0;
}

// One look-up: each inlined call of a counter is handed on when the next level comes, the last
// level (the function the code lies in) once the look-up is done, with the symbol's name.
struct Suche {
    Ortswahl* wahl;
    bool imProgramm;
    bool offen = false;
    Zeile datei, funktion;
    int zeile = 0;
};

void gibAb(Suche& s, std::string_view symbol) noexcept {
    if (!s.offen) return;
    Zeile name;
    schreibeFunktion(name, s.funktion.text(), symbol);
    s.wahl->frame(s.imProgramm, s.datei.text(), s.zeile, name.text());
    s.offen = false;
}

int beiFrame(void* d, std::uintptr_t, const char* datei, int zeile, const char* funktion) {
    auto& s = *static_cast<Suche*>(d);
    gibAb(s, {});
    if (s.wahl->lernenderGefunden()) return 1;
    s.datei.leere();
    s.funktion.leere();
    if (datei) s.datei << datei;
    if (funktion) s.funktion << funktion;
    s.zeile = zeile;
    s.offen = true;
    return 0;
}

// Large: kept off the signal stack.
Suche suchstand;
Zeile suchsymbol;

void beiSymbol(void* d, std::uintptr_t, const char* name, std::uintptr_t, std::uintptr_t) {
    if (name) *static_cast<Zeile*>(d) << name;
}

} // namespace

void bereiteSymboleVor(const char* programm) noexcept {
    if (!zustand) zustand = backtrace_create_state(programm, 1, still, nullptr);
}

void suche(const std::uintptr_t* pcs, std::size_t n, std::uintptr_t versatz, bool (*imProgramm)(std::uintptr_t),
           Ortswahl& wahl) noexcept {
    if (!zustand) return;
    for (std::size_t i = 0; i < n && !wahl.lernenderGefunden(); ++i) {
        Suche& s = suchstand;
        s.wahl = &wahl;
        s.imProgramm = imProgramm && imProgramm(pcs[i]);
        s.offen = false;
        backtrace_pcinfo(zustand, pcs[i] - versatz, beiFrame, still, &s);
        Zeile& symbol = suchsymbol;
        symbol.leere();
        if (s.offen) backtrace_syminfo(zustand, pcs[i] - versatz, beiSymbol, still, &symbol);
        gibAb(s, symbol.text());
    }
}

int stapel(std::uintptr_t* pcs, std::size_t n) noexcept {
    if (!zustand) return 0;
    Sammlung s{pcs, 0, n};
    backtrace_simple(zustand, 0, beiPc, still, &s);
    return static_cast<int>(s.n);
}

bool symbolisiert() noexcept { return true; }

namespace {

// Demangled without parameters ("Hoerer::TasteGedrueckt"); false for a name that is not mangled.
bool entschluessle(Zeile& z, std::string_view name) noexcept {
    char roh[1024];
    if (name.size() >= sizeof roh || name.substr(0, 2) != "_Z") return false;
    std::memcpy(roh, name.data(), name.size());
    roh[name.size()] = 0;
    return cplus_demangle_v3_callback(roh, 0, haengeAn, &z) != 0;
}

} // namespace

void schreibeFunktion(Zeile& z, std::string_view name, std::string_view symbol) noexcept {
    Zeile lesbar;
    if (!entschluessle(lesbar, name)) {
        Zeile ganz;
        const std::string_view g = entschluessle(ganz, symbol) ? ganz.text() : std::string_view{};
        // The symbol's name with the class, where its last part is the line tables' name.
        const bool gleich = !name.empty() && g.size() >= name.size() && g.substr(g.size() - name.size()) == name &&
                            (g.size() == name.size() || g[g.size() - name.size() - 1] == ':');
        lesbar << (gleich ? g : name);
    }
    constexpr std::string_view anonym = "(anonymous namespace)::";
    for (std::string_view rest = lesbar.text(); !rest.empty();) {
        const auto bei = rest.find(anonym);
        z << rest.substr(0, bei);
        if (bei == std::string_view::npos) break;
        rest = rest.substr(bei + anonym.size());
    }
}

#else

void bereiteSymboleVor(const char*) noexcept {}
void suche(const std::uintptr_t*, std::size_t, std::uintptr_t, bool (*)(std::uintptr_t), Ortswahl&) noexcept {}
int stapel(std::uintptr_t*, std::size_t) noexcept { return 0; }
bool symbolisiert() noexcept { return false; }
void schreibeFunktion(Zeile& z, std::string_view name, std::string_view) noexcept { z << name; }

#endif

// ---- sanitizers -------------------------------------------------------------------------------

} // namespace wirkpult::absturz

#if defined(__GNUC__) && !defined(_WIN32)
// Each sanitizer's runtime defines its start; weak, so that they stay null without one. The
// runtime is found whether it is linked into the program (clang) or loaded with it (GCC).
extern "C" {
__attribute__((weak)) void __asan_init();
__attribute__((weak)) void __tsan_init();
__attribute__((weak)) void __msan_init();
__attribute__((weak)) void __hwasan_init();
__attribute__((weak)) void __sanitizer_print_stack_trace();
}
#endif

namespace wirkpult::absturz {

bool unterSanitizer() noexcept {
#if defined(__GNUC__) && !defined(_WIN32)
    return __asan_init || __tsan_init || __msan_init || __hwasan_init || __sanitizer_print_stack_trace;
#else
    return false;
#endif
}

} // namespace wirkpult::absturz
