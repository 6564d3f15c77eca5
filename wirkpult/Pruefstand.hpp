// A test bench for user routines: runs a routine against a board without a window, drives it
// with keys and the pointer (presses, movements, releases, the wheel) through the board's own
// input routing, moves the stopwatch's clock by hand, and reads the board back. For use inside
// any test framework:
//
//     Pruefstand stand(lauf);             // lauf: the demo game's routine, say
//     stand.Zufallsstart(7);              // before the start: Zufall repeats from run to run
//     stand.Taste("D");                   // starts the routine, lets it come to rest, sends D
//     EXPECT_EQ(stand.AlsText(70, 50, 73, 51), "####\n#...\n"); // the square's corner
//
// The board is built as the window builds it (the surface, the event thread, the listeners
// and receivers are the library's own), with three stand-ins for the window's parts: labels
// that keep their text, a zoom field that calls its change handler as the window's does, and
// a clock that only moves when the test says so.
//
// The start. The routine starts on a thread of its own, as NewWirkpult starts it, at the first
// call that needs it (any input, waiting or reading) or at Start(); until then Zufallsstart
// can still fix the random numbers. The board object is handed over complete, with the
// generator seeded: with the seed given, or with the time, as NewWirkpult does, unless a bench
// that Zufallsstart seeded is alive (a second bench made without a seed, to build an expected
// picture, then leaves the generator alone and the seeded bench's numbers repeat).
//
// Resting. Every input first waits until the routine and the board rest (Warte), then hands
// the event to the event thread; every reading waits the same way first. So the steps of a
// test follow one another as a user's would: look, press, look again. The board rests when
//  - the routine has returned (or thrown), or waits in one of the library's waiting calls:
//    Pause (asleep on the bench's clock) or an interactive placing (NeuerPunktInteraktiv ...);
//  - the event thread has nothing left to do, or its listener waits in Pause;
//  - a stopwatch loop that the clock woke has written its label and sleeps again (or ended),
//    and a stopwatch just started has written its first "0000".
// All of these are states the bench sees change, so a rest is found deterministically. A
// routine that waits in any other way (a loop of its own, its own lock, a real sleep) is not
// resting: Warte then gives up after the bench's patience (Geduld), says so on standard error
// and answers false, and the input or reading that asked goes ahead all the same, with the
// board as it is. A reading needs the surface for a moment besides; should it stay taken for
// the patience (a shape whose drawing never ends holds it), the reading gives up too, says so,
// and answers with an empty board (SpeichereBild: false). A test never hangs on the board.
//
// The pointer and the keys. The bench has one pointer with the window's three buttons and a
// keyboard, and both keep their state from call to call as the window's mouse and keyboard
// do: the pointer stays where a call put it, a button stays down until MausLoslassen, a key
// until TasteLoslassen. What they give goes through the window's gesture rule (Geste.hpp) and
// reaches the surface on the event thread in the window's order. The pointer starts off the
// window; a call that presses, releases or turns the wheel over another cell than the one the
// pointer is on first moves it there, as a hand must (a hover, or a drag step with a button
// down). The board area is where the window's board lies: 400 x 500 units from its corner, so
// which cells it holds depends on the zoom. A hovering pointer and the first press reach the
// board only over that area; once a button went down over it the board keeps the pointer,
// with every cell as it is (negative, or far beyond the board), until the last button is up
// again. A first press elsewhere reaches nothing, nor does the rest until every button is up.
// The window never gives a second press of a button that is down, nor a release of one that
// is up, nor the release of a key that is not held: the bench refuses them, before anything
// happens, with std::logic_error and a German message, as it refuses unknown names.
//
// The clock. The stopwatch and Pause read a clock that stands still until Uhr(ms) moves it.
// Uhr wakes every sleeper whose time has come, in order of their wake-up times, and lets the
// board rest after each, so a routine that pauses 100 ms ten times runs ten rounds in
// Uhr(1000), and the stopwatch label shows what it would show after that long. Nothing
// sleeps or spins for real.
//
// Standard output. While a bench lives, the process's standard output (file descriptor 1,
// so printf, puts, std::cout and the stopwatch's own console line alike) goes into a store in
// memory (where the system has none: a temporary file in TMPDIR, else in /tmp). That catches
// all of the process's output, the test framework's own lines and failure messages included,
// and Ausgabe() gives the routine's part of it. The routine, its listeners and its stopwatch
// run while this bench's calls wait for the board to rest; between two calls the test runs,
// and the board rests, unless the call before left it busy: an input hands its events over
// and returns (a listener then runs while the test goes on, a placing may wake the routine),
// a wait may give up. So Ausgabe() holds what arrived from the start of each call of this
// bench (stdio's buffer written on first) to its return, and what arrived after a call that
// left the board busy until the next call began. Left out: what came before the bench's first
// call, between a call that left the board resting and the next one (the test's own), and
// what a thread of the routine's own writes while the board rests. A line the test itself
// prints right after an input, before the next call, counts as the routine's; a failed check
// of a reading (EXPECT_EQ(stand.AlsText(...), ...)) is printed after the reading, when the
// board rests, so it does not. When the last bench ends, everything is written on to the real
// standard output, in order, so nothing is lost, only delayed; a process that dies before (a
// crash of the routine: a bad pointer, a recursion without end, abort, an uncaught exception;
// or std::exit) still writes on first what had reached the descriptor (what stdio still
// buffered is lost to a crash), and a crash then ends the test program with the window's
// German message on standard error, its kind and the learner's place (Absturz.hpp). Benches
// that overlap in time share one capture, each with its own calls; other redirections of
// descriptor 1 must nest with it (begin after the bench and end before it, or the other way
// round). Where nothing can take the output, and on Windows, there is no capture: the output
// goes on as it comes, Ausgabe() stays empty, and a message says so.
//
// Comparing. Vergleiche holds the board, or a part of it, against the cells it should hold.
// On a difference it writes one PNG, vergleich-<name>.png, into the folder that the
// environment variable WIRKPULT_VERGLEICHSBILDER names (made if need be), else into the
// working directory (under ctest: the test's build folder, beside its log). It shows three
// parts side by side, with light grey gaps between them: the expected cells, the board's,
// both black on white, and in mid-grey on white the cells that differ; each cell is one pixel,
// or a square of up to 16 for a small part, so that the larger side has about 256. A German
// message on standard error says how many cells differ, where the first is, and where the
// picture lies, and the call answers false: EXPECT_TRUE(stand.Vergleiche(haus, "haus")) fails
// with the path beside it. A picture of an earlier failure stays until one of the same name
// replaces it.
//
// The end. The destructor lets the routine come to an end for up to abschiedsfrist: from
// then on Pause returns at once (for the routine and the listeners, up to a few dozen times
// each; after that a Pause sleeps until the process ends, so a routine that pauses in a loop
// for ever does not spin meanwhile), a waiting placing gets a tap at cell (1, 1) (and a
// Return, for a text; likewise up to a few dozen placings), and the stopwatch is stopped. A
// routine that has returned by then is joined and the board freed (but for the board object's
// small stopwatch part after a stopwatch ran: its display loops are detached threads that may
// still look at it, so that part is kept until the process ends). A routine still busy after
// that is left running on a board that is never freed; its further Pause calls, and those of
// its listeners, then sleep until the process ends. A thread of the routine's own that ever
// slept in Pause and has not ended keeps the whole board too: it is not woken at the end, and
// its Pause lasts until the process ends. Nothing is destroyed while a thread the bench knows
// of may still use it.
//
// Threads: call the bench from one thread, the test's; never from the routine or a listener.
// The routine may start threads of its own; those that pause wait on the bench's clock too.
// Random numbers come from the one process-wide generator, so benches that run at the same
// time draw from it in turn.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Matrix.hpp"

namespace wirkpult {

class Wirkpult;

// A board cell, as Zellen lists them.
struct Zelle {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    friend bool operator==(const Zelle&, const Zelle&) = default;
};
// "(x, y)", for test messages.
std::ostream& operator<<(std::ostream& o, const Zelle& z);

class Pruefstand {
public:
    using Routine = std::function<void(Wirkpult*)>;

    // How long Warte waits at most, unless Geduld says otherwise.
    static constexpr std::chrono::milliseconds grundgeduld{10'000};
    // How long the destructor lets a routine finish.
    static constexpr std::chrono::milliseconds abschiedsfrist{2'000};

    // Builds the board; the routine (which may be empty) starts later, see above.
    explicit Pruefstand(Routine routine);
    ~Pruefstand();
    Pruefstand(const Pruefstand&) = delete;
    Pruefstand& operator=(const Pruefstand&) = delete;

    // ---- the start ----------------------------------------------------------------------

    // Before the start: the seed the generator gets right before the routine starts, so that
    // its draws repeat from run to run. After the start: the generator is seeded at once.
    void Zufallsstart(std::uint64_t seed);
    // Starts the routine now; later calls do nothing.
    void Start();

    // ---- input, each after the board has come to rest ------------------------------------

    // A key by its name ("D", "Space", "Return") pressed and released, as on the focused board:
    // it is held (TasteGehalten) while the listeners hear it in order, on the event thread, and
    // comes up right after, for the listeners that hear releases (LoslassInterface). A key held
    // with TasteHalten gives a repetition and comes up. Only the names the window delivers go
    // (README: "Key names"); any other throws std::invalid_argument, before anything happens,
    // with a German message that names the nearest real ones
    // ('Pruefstand::Taste("Leertaste"): ...; gemeint ist wohl "Space"'), so that the test
    // fails with it.
    void Taste(const std::string& name);
    // A key goes down and stays down: first its held state, then its delivery to the listeners,
    // as Taste's press. Again on a key already down: a repetition, delivered, the key still held.
    void TasteHalten(const std::string& name);
    // A held key comes up: the listeners that hear releases hear it once.
    void TasteLoslassen(const std::string& name);
    // A press of button knopf ("Links", "Rechts" or "Mitte"; any other throws
    // std::invalid_argument) with the pointer on the middle of cell (x, y) at the current zoom.
    void MausDruecken(std::int64_t x, std::int64_t y, const std::string& knopf = "Links");
    // The pointer to the middle of cell (x, y): a hover while no button is down (over the board
    // area only), a drag step while one is (anywhere). To the cell it is on: a movement within
    // it, as Ziehen's first.
    void MausBewegen(std::int64_t x, std::int64_t y);
    // The release of button knopf with the pointer on cell (x, y). A primary release over the
    // board area after a press over it is a tap as well; a secondary one only without a drag
    // step between them (so not on another cell than the press).
    void MausLoslassen(std::int64_t x, std::int64_t y, const std::string& knopf = "Links");
    // Wheel notches with the pointer on cell (x, y); they reach the board over its area only.
    // Positive: turned away from the user. One wheel message each: the listeners hear it with
    // the cell under the pointer, then the zoom takes a step, "minus" for a positive notch, as
    // the window's wheel zooms (unless the routine took the wheel: EigenesRad); so the next
    // notch may lie over another cell. Beyond 1024 notches the last message carries all the
    // rest (one zoom step, which changes nothing by then: the zoom stops at its ends). 0:
    // nothing happens.
    void Rad(std::int64_t schritte, std::int64_t x, std::int64_t y);
    // A tap on cell (x, y): the pointer goes there, the primary button is pressed and released.
    void Tippen(std::int64_t x, std::int64_t y);
    // A drag with the primary button from cell (x0, y0) to cell (x1, y1), released there, as
    // the window delivers it: the press, a first movement within the pressed cell, one drag
    // step for each cell along the straight way (at most 1024 evenly spaced ones on a longer
    // way), the release, and, when it is over the board area, the tap that follows the
    // release. A press outside the board area reaches nothing, as in the window.
    void Ziehen(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // Sets the zoom field's text to text in one change, so that its change handler (the
    // window's zoom rules) runs on the event thread: "2" gives zoom 2, "plus" a step up.
    void Zoom(const std::string& text);
    // Moves the clock on by ms milliseconds (0 or less: not at all), waking each sleeper when
    // its time comes and letting the board rest after each wake-up. True when the clock has
    // got there; false when the board did not come to rest within the patience on the way,
    // and the clock stands where it got to. A stopwatch's display loop that only rewrites its
    // label is woken once for all its passes in a stretch (the label then shows the last of
    // them), so even years cost little; a routine that pauses costs one wake-up per pause.
    bool Uhr(std::int64_t ms);

    // ---- waiting ------------------------------------------------------------------------

    // Starts the routine if need be and waits until the board rests (see above), for at most
    // the patience. True when it rests.
    bool Warte();
    // The patience of Warte and Uhr; 0 or less: no waiting at all.
    void Geduld(std::chrono::milliseconds d);

    // ---- reading, each after the board has come to rest -----------------------------------

    // A copy of the cell matrix.
    Matrix Brett();
    // The cells from (x0, y0) to (x1, y1), both corners included, in whichever order they
    // come: one line per row, '#' for a set cell and '.' for a clear one, each line ending in
    // '\n'. Only the part on the board is shown; none of it: "".
    std::string AlsText(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // The whole board.
    std::string AlsText();
    // The set cells, row by row from the top, each row from the left.
    std::vector<Zelle> Zellen();
    // The texts of the time label ("0000" at the start) and of the text label ("Wirkpult").
    std::string ZeitLabel();
    std::string TextLabel();
    // What the routine wrote to standard output during this bench's calls (see above).
    std::string Ausgabe();
    // The zoom the board is shown at.
    float Zoomfaktor();
    // Whether the routine has returned (or ended with an exception).
    bool Fertig();
    // The messages of the exceptions that escaped user code on this board, in the order they
    // came: the routine's own (which end it) and those the board caught during input (of a
    // listener, a receiver, a shape; the input goes on). An exception that is no
    // std::exception gives "unbekannt". The bench catches them, where the window would end
    // the program.
    std::vector<std::string> Ausnahmen();
    // The same joined into one text with "\n" between them: the one message when there is
    // one, "" when there is none.
    std::string Ausnahme();
    // Writes the board as a PNG, as Wirkpult::SpeichereBild does (false as well when the
    // surface stays taken, see above).
    bool SpeichereBild(const std::string& pfad);
    // Whether the board holds exactly the cells of erwartet (see "Comparing" above for what a
    // difference gives). name names the picture: letters, digits, '-' and '_' as they are, every
    // other byte as '%' and two hex digits ("Bär" gives vergleich-B%C3%A4r.png), so distinct
    // names give distinct files and none lies outside the folder; beyond 200 characters the
    // name's start and a hash of the whole.
    bool Vergleiche(const Matrix& erwartet, const std::string& name);
    // The same for the part of the board with its top-left corner on cell (x, y), given as
    // AlsText gives it: one line per row, each as long as the first, '#' for a set cell and '.'
    // for a clear one, the last '\n' optional (so AlsText(x, y, ...) of a board that is right
    // fits). Cells off the board count as clear, at any x and y. A text of other characters or
    // of unequal lines throws std::invalid_argument with a German message, before anything
    // happens. An empty text matches.
    bool Vergleiche(std::int64_t x, std::int64_t y, const std::string& erwartet, const std::string& name);

    // The board object, for what the calls above do not cover; it lives as long as the
    // bench. Does not start the routine and does not wait.
    Wirkpult* Pult() const noexcept;

    // The pointer coordinate, in units, of the middle of cell zelle at zoom: (zelle + 0.5) *
    // zoom, and (zelle - 0.5) * zoom for negative cells, as the cell of a coordinate is its
    // quotient truncated toward zero. Within about 2^22 cells of the board the surface maps
    // it back to zelle; further out to a neighbouring cell. Values beyond single precision
    // saturate, a zoom that is not a number gives 0.
    static float Zeigerort(std::int64_t zelle, float zoom) noexcept;

    struct Kern;  // the state the bench shares with the board's threads
    struct Teile; // what the bench owns: the board, the event thread, the routine's thread

private:
    Wirkpult& pult() const noexcept;
    void schicke(std::function<void()> f);
    // A key's press (its held state first, unless it is held) and its release, sent on.
    void halte(const std::string& name);
    void lasseLos(const std::string& name);
    bool warteBis(std::chrono::steady_clock::time_point frist);
    // The cells once the board rests, within one patience; wer names the call and sonst what
    // it does instead, for the message when the surface stays taken (m is then left alone).
    bool zellen(Matrix& m, const char* wer, const char* sonst);

    std::shared_ptr<Kern> kern_;
    std::unique_ptr<Teile> teile_;
};

} // namespace wirkpult
