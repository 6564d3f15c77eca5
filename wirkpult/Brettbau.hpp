// The one recipe for a board object: the window's start-up and the test bench both build the
// board this way, each with its own parts for the window's pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Oberflaeche.hpp"
#include "Uhr.hpp"

namespace wirkpult {

class Wirkpult;

// What the two labels of the bottom bar show when the board is handed out.
inline constexpr const char* zeitAnfang = "0000";
inline constexpr const char* textAnfang = "Wirkpult";

// What the board is wired to. Any part may be missing: the board then does without it (no
// picture, no labels, a zoom field that nobody types into).
struct Brettteile {
    std::shared_ptr<RasterInterface> raster;
    std::shared_ptr<FensterInterface> fenster;
    std::shared_ptr<ZoomfeldInterface> zoomfeld; // its change handler is set to the zoom rules
    std::shared_ptr<LabelInterface> zeit;        // showing zeitAnfang
    std::shared_ptr<LabelInterface> text;        // showing textAnfang
    std::shared_ptr<UhrInterface> uhr;           // none: the system's clocks
    // Also told of every exception that escapes user code run by the board's input (a
    // listener, a receiver, a shape): wo names the call, was is the exception's message.
    std::function<void(const std::string& wo, const std::string& was)> beiAusnahme;
};

// A board object with its surface, in the state a routine is handed it: zoom 1, stopwatch
// stopped. The parts are wired with verdrahte, which the window does once its widgets exist.
std::unique_ptr<Wirkpult> neuesBrett();
void verdrahte(Wirkpult& wp, Brettteile teile);

// The seed a start gives the process-wide generator: the nanoseconds since 1970 as a signed
// count, taken unsigned (so times before 1970 wrap).
std::uint64_t zeitsaat();
// Seeds the generator for a start: with saat when given, else with the time.
void saeeZumStart(std::optional<std::uint64_t> saat = std::nullopt);

} // namespace wirkpult
