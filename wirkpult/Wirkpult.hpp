// The central board object handed to a user routine, and the constructor that opens the window.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "Kreis.hpp"
#include "Linie.hpp"
#include "Malflaeche.hpp"
#include "Matrix.hpp"
#include "Mittelkreis.hpp"
#include "Oberflaeche.hpp"
#include "Punkt.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"
#include "Uhr.hpp"
#include "Verschiebbar.hpp"
#include "VollerKreis.hpp"
#include "VollesRechteck.hpp"
#include "Ziehbar.hpp"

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
    // Each adds its shape and hands it back, to be moved, changed or removed later
    // (auto k = wp->NeuerKreis(10, 10, 5); wp->VerschiebeObjektNach(k, 50, 50);).
    std::shared_ptr<Rechteck> NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<Kreis> NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    std::shared_ptr<Text> NeuerText(std::int64_t x, std::int64_t y, std::string text);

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

    // ---- operations for learners ----------------------------------------------------------
    // Those the surface also has forward to it; see Malflaeche.hpp for the details.

    // Adds a single cell at (x, y).
    std::shared_ptr<Punkt> NeuerPunkt(std::int64_t x, std::int64_t y);
    // Adds a line from (x1, y1) to (x2, y2), both ends drawn.
    std::shared_ptr<Linie> NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // Adds a shape of the routine's own (any Geo) to the board's shapes, drawn as the others.
    void Hinzu(std::shared_ptr<Geo> o);
    // Takes o off the board (from the shapes and the draggable entries) and redraws.
    void LoescheObjekt(const std::shared_ptr<Geo>& o);
    // Moves o to (x, y) and redraws (the cost does not grow with the shapes far from it).
    void VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y);
    // A filled rectangle (every cell from corner to corner) and a filled circle (its outline and
    // everything inside), placed as NeuesRechteck and NeuerKreis place theirs.
    std::shared_ptr<VollesRechteck> NeuesVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<VollerKreis> NeuerVollerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    // A circle around the centre (mx, my), outlined or filled; it moves by its centre.
    std::shared_ptr<Mittelkreis> NeuerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    std::shared_ptr<VollerMittelkreis> NeuerVollerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    // Gives a text on the board new content, shown at once.
    void AendereText(const std::shared_ptr<Text>& t, std::string text);
    // The topmost shape at cell (x, y) by its hit test, or nullptr.
    std::shared_ptr<Geo> ObjektBei(std::int64_t x, std::int64_t y) const;
    // The paint layer: a cell, or a line of cells, stamped onto the board until Abwischen,
    // without a shape for each.
    void Male(std::int64_t x, std::int64_t y);
    void MaleLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // A filled circle around (mx, my) stamped on the paint layer in one call: a brush.
    void MaleKreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    // Drawing off: shapes added from now on are recorded but not shown ...
    void StoppeZeichnen();
    // ... until this, which switches drawing on and shows the whole picture in one repaint.
    void StarteZeichnen();
    // Sleeps the calling thread for ms milliseconds; 0 or less returns at once, and more than
    // the nanosecond range holds (about 292 years) sleeps that long. Called from a listener or
    // receiver it holds up all further input for as long.
    void Pause(std::int64_t ms);
    // The whole milliseconds since the stopwatch's last start, without stopping it (as
    // StoppeUhr counts them).
    std::int64_t LeseUhr();
    // Sets the text label of the bottom bar; safe from any thread.
    void TextZeigen(const std::string& text);
    // The drawn width of a text in cells: 7 per byte less the last blank column; 0 if empty.
    std::int64_t Textlaenge(const std::string& text) const;
    // A draggable entry for o; without a receiver it gets a Ziehbar, which lets it go anywhere.
    std::shared_ptr<Verschiebbar> NeuesElementHinzu(std::string name, std::shared_ptr<Geo> o,
                                                    std::shared_ptr<MausInterface> empfaenger = nullptr);
    // Registers a pointer listener: presses, movements, releases and the wheel over the board.
    void WillMausinfo(std::shared_ptr<ZeigerInterface> o);
    // The board cell under the pointer (see Malflaeche::MausX); any thread.
    std::int64_t MausX() const noexcept;
    std::int64_t MausY() const noexcept;
    // Whether a mouse button is down.
    bool MausGedrueckt() const noexcept;
    // Whether the key of this name ("A", "Up", "Space", ...) is held down now.
    bool TasteGehalten(const std::string& name) const;
    // Whether the key went down since the last question about it; the oldest click not yet
    // handed out (false when there is none). For game loops that poll: no quick tap is missed.
    bool TasteGetippt(const std::string& name);
    Klick MausGeklickt();
    // The wheel for the routine's own use: it no longer zooms; false: it zooms again.
    void EigenesRad(bool an = true);
    // Shapes placed with the mouse: each waits until the user has placed it and returns it.
    // Call them from the routine's own thread; from a listener or receiver they return nullptr.
    // Tap where the point goes (or drag it there).
    std::shared_ptr<Punkt> NeuerPunktInteraktiv();
    // Press at one end, drag, release at the other.
    std::shared_ptr<Linie> NeueLinieInteraktiv();
    // Press at the centre, drag out the radius, release.
    std::shared_ptr<Kreis> NeuerKreisInteraktiv();
    // Press at one corner, drag to the opposite one, release.
    std::shared_ptr<Rechteck> NeuesRechteckInteraktiv();
    // Tap at the start of the baseline, type, end with Return.
    std::shared_ptr<Text> NeuerTextInteraktiv();

    // Writes the board as a PNG of 400 x 500 pixels, one per cell, frame included, whatever
    // the zoom and the display's scale. False, with no file left behind (an existing one
    // stays as it was), when the path cannot be written. Any thread.
    bool SpeichereBild(const std::string& pfad);

    // The clock the stopwatch reads; tests put their own.
    std::shared_ptr<UhrInterface> uhr = systemUhr();
    std::mutex uhrSperre;

    // An exception that escaped user code (the routine, a listener, a receiver, a shape): told
    // on standard error once per place, shown in the text label, and counted, so that the
    // program ends with a failure status once the window is closed. wo names the place.
    void meldeAusnahme(const std::string& wo, const std::string& was);
    // How many exceptions meldeAusnahme has been told of.
    std::int64_t ausnahmen() const noexcept { return ausnahmen_.load(); }

private:
    std::atomic<std::int64_t> ausnahmen_{0};
    std::int64_t vergangeneMs(); // the milliseconds since Startzeit on the stopwatch's clock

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

// The program's start, written once after the routine: WIRKPULT_START(lauf); is main, which
// opens the window with lauf. A teacher's test links the learner's file into a test program
// that has a main of its own, so a build that defines WIRKPULT_OHNE_MAIN gets no main from it,
// only a check that lauf takes a board, and the routine stays for the test bench. Both forms
// end in a static_assert, so that the line wants its semicolon in either build.
#ifdef WIRKPULT_OHNE_MAIN
#define WIRKPULT_START(routine)                                                                                        \
    static_assert(std::is_invocable_v<decltype((routine)), ::wirkpult::Wirkpult*>,                                     \
                  "WIRKPULT_START: die Routine muss ein wirkpult::Wirkpult* nehmen")
#else
#define WIRKPULT_START(routine)                                                                                        \
    int main() {                                                                                                       \
        ::wirkpult::NewWirkpult(routine);                                                                              \
        return 0;                                                                                                      \
    }                                                                                                                  \
    static_assert(true)
#endif
