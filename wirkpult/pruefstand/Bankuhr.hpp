// The test bench's clock: a time that stands still until the test moves it, the threads asleep
// on it, woken in the order of their wake-up times, and the stopwatch display loops among them
// (Pruefstand.hpp tells what a test sees of it).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "wirkpult/Uhr.hpp"

namespace wirkpult {

// The clock's state. Its lock, condition and change count are the whole bench's (the bench's
// own state builds on this), so that one waiter sees every change of either side and reads
// both at one moment. Members without a note want m held.
struct Uhrwerk {
    // Who sleeps: the routine, the event thread, or another thread (a stopwatch display loop,
    // or one of the routine's own).
    enum class Rolle { Routine, Ereignis, Andere };
    // Nein: the bench runs. Geht: the bench ends and waits for the routine; the first
    // abschiedsPausen sleeps of the routine and of the event thread return at once, their
    // later ones and those of every other thread last until the process ends. Vorbei: every
    // sleep lasts until the process ends.
    enum class Abschied { Nein, Geht, Vorbei };
    // Enough for a routine that ends after a pause or two, few enough that one pausing in a
    // loop for ever does not spin until the bench stops waiting for it.
    static constexpr int abschiedsPausen = 32;

    // One sleep on the clock, on the sleeping thread's stack while it is listed.
    struct Schlaefer {
        std::int64_t faellig = 0; // when it is due, in ns of the clock
        std::int64_t dauer = 0;
        std::int64_t wecken = 0; // when this step of the clock wakes it
        Rolle rolle = Rolle::Andere;
        std::thread::id faden;
        bool wach = false;
    };

    std::mutex m;
    std::condition_variable cv;
    std::uint64_t aenderung = 0; // counts every change, so a waiter sees it happen

    std::int64_t jetztNs = 0;
    std::int64_t lesungen = 0; // readings so far
    std::vector<Schlaefer*> schlaefer;
    Abschied abschied = Abschied::Nein;

    // the two threads the bench drives, whether they sleep on the clock, and whether they
    // sleep until the process ends (at the end, once their sleeps no longer return)
    std::thread::id routineFaden;
    std::thread::id ereignisFaden;
    bool routineSchlaeft = false;
    bool ereignisSchlaeft = false;
    bool routineVerharrt = false;
    bool ereignisVerharrt = false;
    int routinePausen = 0; // sleeps at the end that returned at once
    int ereignisPausen = 0;

    // threads besides those two that slept on the clock and have not ended: the stopwatch
    // display loops and any thread of the routine's own
    std::set<std::thread::id> andereFaeden;
    std::set<std::thread::id> anzeigeFaeden; // those that wrote the time label
    std::set<std::thread::id> geweckt;       // woken by the clock, neither asleep again nor ended
    std::int64_t labelLesung = -1;           // the count of readings at the label's last write

    void geaendert() {
        ++aenderung;
        cv.notify_all();
    }
    Rolle rolleVon(std::thread::id id) const;
    // Whether the stopwatch display loops rest: none that the clock woke is still awake, and a
    // running stopwatch has written its label since its start. uhrLaeuft, startLesung: read
    // from the board outside m (startLesung with lesungBei).
    bool anzeigenRuhig(bool uhrLaeuft, std::int64_t startLesung) const;
    // The end begins (Abschied::Geht): every sleeper wakes but those of the routine's own
    // threads, which sleep on until the process ends: woken, they would go on using a board
    // that the bench may free.
    void beginneAbschied();
    // Whether a thread of the routine's own that slept on the clock still exists (it may
    // use the board at any time).
    bool eigeneFaedenLeben() const;
    // At the end: whether a sleep of a thread of role r returns at once (see Abschied); if
    // not, the thread counts as sleeping until the process ends.
    bool abschiedsPause(Rolle r);

    // Without m held: the clock's time ms milliseconds on from now, saturating.
    std::int64_t zielIn(std::int64_t ms);
    // Without m held: one step of moving the clock on to ziel. It goes to the next wake-up due
    // by ziel and wakes every sleeper due then: true; with none left, to ziel itself: false.
    bool schritt(std::int64_t ziel);
    // Without m held: the calling thread has written the time label.
    void labelGeschrieben();
    // Without m held: the thread id, which slept on the clock, ends.
    void fadenEnde(std::thread::id id);

    // The count of readings of the clock up to the reading z, which the clock gave.
    static std::int64_t lesungBei(const Zeitpunkt& z) noexcept;

private:
    bool anzeige(const Schlaefer& s) const;
    bool eigener(const Schlaefer& s) const; // of a thread of the routine's own
    void wecke(Schlaefer& s);
    void weckeFaellige(); // those whose step has come
};

// The clock the board reads: its time is the work's, and a sleep lasts until the clock is moved
// past its end (or the bench's end lets it go).
class BankUhr final : public UhrInterface {
public:
    explicit BankUhr(std::shared_ptr<Uhrwerk> w) : w_(std::move(w)) {}
    Zeitpunkt Jetzt() override;
    void Schlafe(std::chrono::nanoseconds d) override;

private:
    std::shared_ptr<Uhrwerk> w_;
};

} // namespace wirkpult
