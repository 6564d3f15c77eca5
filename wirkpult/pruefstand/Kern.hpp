// The test bench's inner parts, shared by its files: the state the bench shares with the
// board's threads (Kern, on the clock's lock), what the bench owns (Teile), a call of the bench
// as the capture of standard output sees it (Ruf), the hand-over of work to the event thread,
// and the bench's end.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wirkpult/Eingang.hpp"
#include "wirkpult/Ereignisfaden.hpp"
#include "wirkpult/Meldung.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"
#include "wirkpult/pruefstand/Ausgabefang.hpp"
#include "wirkpult/pruefstand/Bankuhr.hpp"

namespace wirkpult {

namespace bank {

using Sperre = std::unique_lock<std::mutex>;
using Uhrzeit = std::chrono::steady_clock;

// How often a wait looks again at what the bench is not told of: a placing that began.
inline constexpr std::chrono::milliseconds nachsehen{1};

// The routine's course; while it runs it may also sleep on the clock (Uhrwerk::routineSchlaeft).
enum class Lauf { Wartet, Laeuft, Fertig };

} // namespace bank

// The clock's state, and under its lock the routine's course and the event thread's work.
struct Pruefstand::Kern : Uhrwerk {
    bank::Lauf lauf = bank::Lauf::Wartet;
    std::int64_t offen = 0;             // events handed over and not yet handled
    std::vector<std::string> ausnahmen; // the messages, in the order they came

    // With m held.
    void merke(std::exception_ptr e) {
        if (e) ausnahmen.push_back(nachrichtVon(e));
    }
    bool routineFrei() const { return lauf == bank::Lauf::Wartet || lauf == bank::Lauf::Fertig; }
    bool routineRuht(bool platzWartet) const {
        return routineFrei() || routineSchlaeft || (lauf == bank::Lauf::Laeuft && platzWartet);
    }
    bool ereignisRuht() const { return offen == 0 || ereignisSchlaeft; }
    // Whether the board rests, given what was read outside the lock: whether a placing waits,
    // whether the stopwatch runs and the count of readings at its start.
    bool ruhig(bool platzWartet, bool uhrLaeuft, std::int64_t startLesung) const {
        return routineRuht(platzWartet) && ereignisRuht() && anzeigenRuhig(uhrLaeuft, startLesung);
    }
    // Who keeps the board from resting, for a learner's message.
    const char* unruhig(bool platzWartet) const {
        if (!routineRuht(platzWartet)) return "die Routine (oder eine Form, die sie zeichnet)";
        if (!ereignisRuht()) return "ein Tastenhoerer oder Mausempfaenger (oder eine Form, die er zeichnet)";
        return "ein Faden, den die Uhr weckte (die Anzeige der Stoppuhr oder ein eigener Faden der Routine)";
    }
};

// What the bench owns.
struct Pruefstand::Teile {
    Routine routine;
    std::unique_ptr<Wirkpult> wp;
    std::unique_ptr<Ereignisfaden> ereignisse;
    std::thread faden;
    std::unique_ptr<Eingang> eingang; // the board's way in, as the window's mouse and keys feed it
    bool gestartet = false;
    std::optional<std::uint64_t> saat;
    bool gesaet = false; // Zufallsstart was called
    std::chrono::milliseconds geduld = grundgeduld;
    std::int64_t ausgabeAb = -1; // -1: no capture
    Ausgabestrecken strecken;    // the routine's part of the capture
    int rufe = 0;                // the calls under way, nested ones included
    bool ruht = true;            // whether the call under way leaves the board resting, so far
};

namespace bank {

using Kern = Pruefstand::Kern;
using Teile = Pruefstand::Teile;

// One call of the bench as the capture sees it: the outermost of nested calls begins a
// stretch of the routine's output and ends it, unless the call leaves the board busy. What
// happened last in the call says which: a wait that found the board resting or gave up
// (warteBis), or work handed to the event thread or a start, which make it busy; a call that
// did none of these leaves the board as the call before left it.
class Ruf {
public:
    explicit Ruf(Teile& t) : t_(t), aussen_(t.rufe++ == 0) {
        if (!aussen_ || t_.ausgabeAb < 0) return;
        t_.ruht = !t_.strecken.offen();
        t_.strecken.beginne(Ausgabefang::eins().stelle());
    }
    ~Ruf() {
        --t_.rufe;
        if (!aussen_ || t_.ausgabeAb < 0) return;
        try {
            t_.strecken.ende(Ausgabefang::eins().stelle(), t_.ruht);
        } catch (const std::bad_alloc&) {
            // No memory to note the stretch: its output is left out of Ausgabe(), not lost.
        }
    }
    Ruf(const Ruf&) = delete;
    Ruf& operator=(const Ruf&) = delete;

private:
    Teile& t_;
    bool aussen_;
};

// Hands f to the event thread, which leaves the board busy. It counts as open until it has

// Hands f to the event thread, which leaves the board busy. It counts as open until it has
// run; an exception it throws is kept as the bench's.
void schickeAn(Teile& t, const std::shared_ptr<Kern>& k, std::function<void()> f);

// "n ms", for the messages about the patience.
std::string geduldText(std::chrono::milliseconds d);

// The end, step by step (Ende.cpp): the stopwatch stops and every sleeper wakes (halteAn); the
// routine gets until frist to finish (lasseAuslaufen); then what no thread can use any more is
// freed and the rest kept until the process ends (gibFrei).
void halteAn(Wirkpult& wp, Kern& k);
void lasseAuslaufen(Teile& t, const std::shared_ptr<Kern>& kern, Uhrzeit::time_point frist);
void gibFrei(Teile& t, Kern& k, Uhrzeit::time_point frist);

} // namespace bank
} // namespace wirkpult
