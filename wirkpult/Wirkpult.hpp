// The central board object handed to a user routine, and the constructor that opens the window.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Kreis.hpp"
#include "Malflaeche.hpp"
#include "Matrix.hpp"
#include "Oberflaeche.hpp"
#include "Punkt.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"
#include "Uhr.hpp"
#include "Verschiebbar.hpp"

namespace wirkpult {

class Wirkpult {
public:
    std::shared_ptr<Malflaeche> Mal;
    std::shared_ptr<FensterInterface> Fenster;
    std::shared_ptr<LabelInterface> LabelTime;
    std::shared_ptr<LabelInterface> LabelText;
    Zeitpunkt Startzeit{}; // guarded by uhrSperre
    std::atomic<float> Zoom{1.0f};
    std::atomic<bool> TimerLaeuft{false};
    bool zeichnen = false; // kept for its name; nothing reads it

    // Registers a keyboard listener with the surface.
    void WillTasteninfo(std::shared_ptr<TastaturInterface> o);
    // start + trunc(f * (ende - start)) with f uniform in [0, 1), in single precision;
    // saturates at the ends of the 64-bit range. Safe from any thread.
    std::int64_t Zufall(std::int64_t start, std::int64_t ende);
    void Abwischen();
    void NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    void NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    void NeuerText(std::int64_t x, std::int64_t y, std::string text);

    // Starts the stopwatch; a start while it runs writes "Versuch laufenden Timer zu starten".
    void StarteUhr();
    // Stops it and returns the whole milliseconds since the last start.
    std::int64_t StoppeUhr();

    // Always "String WP ".
    std::string String() const;

    // The zoom field's change handler (also fed "plus" and "minus" by the wheel).
    void zoomAendern(const std::string& s);

    // The stopwatch's display loop for run number lauf; ends when the stopwatch stops or a
    // newer run has started, so at most one loop writes the label.
    void uhrLaeuft(std::uint64_t lauf);

    // The clock the stopwatch reads; tests put their own.
    std::shared_ptr<UhrInterface> uhr = systemUhr();
    std::mutex uhrSperre;

private:
    std::uint64_t uhrLauf_ = 0; // the number of the newest run, guarded by uhrSperre
};

// Seeds the process-wide generator that Zufall draws from.
void SaeeZufall(std::uint64_t seed);
// The next draw of that generator, uniform over [0, 1) in single precision; never 1.
float zufallsBruch();

// Opens the board window, starts f on its own thread with the board object, and runs the
// window until it is closed; then returns the board object. Call it on the main thread.
Wirkpult* NewWirkpult(std::function<void(Wirkpult*)> f);

} // namespace wirkpult
