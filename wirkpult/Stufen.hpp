// Stage stamps on a key's way to the screen, for the window measurement (bench/fenstermessung):
// where the time between a key press and its pixels goes. Compiled in only where WIRKPULT_STUFEN
// is defined (a measuring build, cmake -DWIRKPULT_STUFEN=ON), and then written only while the
// environment variable WIRKPULT_STUFEN names a file; everywhere else each stamp is an empty
// inline function. The file holds a count and then the stamps in the order they were taken,
// each the stage and the time of CLOCK_MONOTONIC (the clock of std::chrono::steady_clock, which
// the measuring program reads too) in nanoseconds; it is written through shared memory, so a
// stamp costs a clock read and two stores.
#pragma once

#include <cstdint>

#ifdef WIRKPULT_STUFEN
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#endif

namespace wirkpult::stufen {

enum class Stufe : std::uint32_t {
    XTaste = 1,   // the window system's key press reaches the GUI thread
    QtTaste,      // as a Qt key event, at the window's key filter
    Benannt,      // named
    Geschickt,    // posted to the event thread
    Abgeholt,     // the event thread takes the key up
    HoererFertig, // the keyboard listeners have returned
    Auffrischen,  // a refresh request
    Aktualisiere, // the GUI thread takes a refresh request up
    Geschnappt,   // the surface's cells taken for the picture
    Berechnet,    // the picture computed
    MalenAnfang,  // a paint of the board begins
    MalenEnde,    // ... and ends
    Schlaf,       // the GUI thread is about to sleep: what it had to send is sent
    Warten,       // a refresh found the surface busy
    AufEingabe,   // a refresh waits for the listeners at work
};

// The stamps as the file holds them.
struct Eintrag {
    std::uint64_t ns;
    std::uint32_t stufe;
    std::uint32_t frei;
};
inline constexpr std::uint64_t hoechstensEintraege = 1u << 20;

#ifdef WIRKPULT_STUFEN

namespace innen {
struct Datei {
    std::atomic<std::uint64_t>* anzahl = nullptr;
    Eintrag* eintraege = nullptr;
    Datei() {
        const char* pfad = std::getenv("WIRKPULT_STUFEN");
        if (!pfad || !*pfad) return;
        const int fd = ::open(pfad, O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        const auto groesse = static_cast<off_t>(sizeof(Eintrag) * (hoechstensEintraege + 1));
        void* p = ::ftruncate(fd, groesse) == 0
                      ? ::mmap(nullptr, static_cast<std::size_t>(groesse), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                      : MAP_FAILED;
        ::close(fd);
        if (p == MAP_FAILED) return;
        anzahl = static_cast<std::atomic<std::uint64_t>*>(p);
        eintraege = static_cast<Eintrag*>(p) + 1;
    }
};
inline Datei& datei() {
    static Datei d;
    return d;
}
} // namespace innen

inline void merke(Stufe s) noexcept {
    innen::Datei& d = innen::datei();
    if (!d.anzahl) return;
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    const std::uint64_t i = d.anzahl->load(std::memory_order_relaxed);
    if (i >= hoechstensEintraege) return;
    // Stamps come from several threads; a slot is taken by its count.
    const std::uint64_t mein = d.anzahl->fetch_add(1, std::memory_order_relaxed);
    if (mein >= hoechstensEintraege) return;
    d.eintraege[mein] = {static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(t.tv_nsec),
                         static_cast<std::uint32_t>(s), 0};
}

#else

inline void merke(Stufe) noexcept {}

#endif

} // namespace wirkpult::stufen
