// A crash of the program told to the learner: one German line on standard error that names the
// kind of crash and, where the program has line tables, the learner's own function, file and
// line, before the program ends with a non-zero status. Absturz_posix.cpp catches the crash
// signals, Absturz_win.cpp Windows' unhandled exceptions; this file's parts are common to both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wirkpult::absturz {

// Installs the crash report for the process once (later calls do nothing), from any thread,
// and gives the calling thread its Notstapel. Nothing is installed under a sanitizer, whose
// runtime reports crashes itself (AddressSanitizer, ThreadSanitizer, ...): its report stays
// what it is. NewWirkpult and the test bench call it at their start.
void fangeAb();

// Gives the calling thread, until it ends, room of its own for the crash report: on POSIX
// systems a signal stack, so that a stack that ran over (a recursion without end) is told too;
// on Windows the stack that the unhandled-exception filter may still use after an overflow.
// A signal stack the thread has already (a sanitizer's) is left as it is.
void gibNotstapel();

// ---- the parts common to the systems -------------------------------------------------------

// The kinds of crash, each with its text for the learner.
enum class Art { Speicher, Stapel, Division, Befehl, Abbruch, Ausnahme };
std::string_view text(Art art) noexcept;

// Whose code a source file of a frame is: the learner's own, the library's (its sources where
// it was built, its installed headers), or the C++ runtime's and the system's (the standard
// library's and the system's headers, Qt's, the compiler's runtime, relative paths of
// system libraries' line tables). bibliothek: the library's source folder with a trailing '/'.
enum class Herkunft { Lernender, Bibliothek, Laufzeit };
Herkunft herkunft(std::string_view datei, std::string_view bibliothek) noexcept;
// The same with the library's folder of this build.
Herkunft herkunft(std::string_view datei) noexcept;

// A line of text of fixed size, built without the heap (the crash handler's); what does not
// fit is cut off.
class Zeile {
public:
    Zeile& operator<<(std::string_view s) noexcept;
    Zeile& operator<<(std::int64_t n) noexcept;
    std::string_view text() const noexcept { return {puffer_, laenge_}; }
    void leere() noexcept { laenge_ = 0; }

private:
    char puffer_[2048];
    std::size_t laenge_ = 0;
};

// The place a report names, chosen among the frames of the crashed thread, innermost first:
// the first frame of the learner's code (in the program itself, with a file), else the first
// of the library's with a file, else none.
class Ortswahl {
public:
    // One frame (or an inlined call in it): whether its code lies in the program itself (not in
    // a shared library), its file, line and function's readable name as the line tables give
    // them (empty, 0: unknown). Frames of the crash report itself are passed over.
    void frame(bool imProgramm, std::string_view datei, int zeile, std::string_view funktion) noexcept;
    bool lernenderGefunden() const noexcept { return lernender_; }
    // Whether there is a place to name.
    bool da() const noexcept { return lernender_ || bibliothek_.da; }
    // " in F (datei, Zeile n)" ("in der Bibliothek, in F ..." for the library's), or nothing.
    void schreibe(Zeile& z) const noexcept;

private:
    struct Ort {
        Zeile funktion;
        Zeile datei;
        int zeile = 0;
        bool da = false;
    };
    static void merke(Ort& o, std::string_view datei, int zeile, std::string_view funktion) noexcept;
    Ort lernend_, bibliothek_;
    bool lernender_ = false;
};

// The whole message for a crash of kind art, without its line end: "wirkpult: Absturz in F
// (datei, Zeile n): <the kind>[: zusatz]. Das Programm endet hier." zusatz: the text of an
// exception, or empty. Without a place ("wirkpult: Absturz: ...") and a choice that was made
// (ort), it says what names one: line tables.
void schreibeMeldung(Zeile& z, Art art, std::string_view zusatz, const Ortswahl* ort) noexcept;

// A function's readable name: the line tables' name (mangled, or a plain one without its
// class, as the smallest line tables give it) and the symbol the code lies in (mangled, or
// empty); demangled without parameters, the symbol's name where it is the same function with
// its class and namespaces, without "(anonymous namespace)::".
void schreibeFunktion(Zeile& z, std::string_view name, std::string_view symbol) noexcept;

// ---- the symbolizer (GCC's libbacktrace, where the build has it) -------------------------

// Prepares it; programm: the program's file, or nullptr where the library finds it itself.
// Call once, at the start.
void bereiteSymboleVor(const char* programm) noexcept;
// Looks each of n program counters up, innermost first, and hands every frame (with its
// inlined calls) to the choice; stops once a frame of the learner's code is found. The
// counters are those to look up (a return address less one); versatz is taken off each first
// (a program loaded elsewhere than its line tables say); imProgramm says for a counter
// whether it lies in the program itself.
void suche(const std::uintptr_t* pcs, std::size_t n, std::uintptr_t versatz, bool (*imProgramm)(std::uintptr_t),
           Ortswahl& wahl) noexcept;
// The program counters of the calling thread's frames, innermost first, each as one to look
// up, at most n of them into pcs; how many. Through the symbolizer's unwinder (POSIX systems).
int stapel(std::uintptr_t* pcs, std::size_t n) noexcept;
// Whether this build has a symbolizer.
bool symbolisiert() noexcept;

// Whether the process runs with a sanitizer's runtime.
bool unterSanitizer() noexcept;

} // namespace wirkpult::absturz
