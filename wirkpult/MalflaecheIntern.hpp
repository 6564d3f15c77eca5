// The surface's own pieces, shared by the files that make it up: its lock and the helpers
// its operations and input handlers run through. Not installed.
#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "Malflaeche.hpp"
#include "Meldung.hpp"
#include "Verschiebbar.hpp"

namespace wirkpult {
namespace flaeche {

// How deep the calling thread is in the surface's input handlers. A listener or receiver runs
// inside one, and a placing started from there would wait for input that its own thread has
// to deliver.
extern thread_local int eingabeTiefe;

struct ImEingang {
    ImEingang() { ++eingabeTiefe; }
    ~ImEingang() { --eingabeTiefe; }
    ImEingang(const ImEingang&) = delete;
    ImEingang& operator=(const ImEingang&) = delete;
};

// The surfaces whose lock this thread holds, innermost first: a shape drawn on one board may
// well use another one, only not its own.
struct Gehalten {
    const Malflaeche* flaeche;
    const Gehalten* darunter;
};
extern thread_local const Gehalten* gehalten;

bool haeltSperre(const Malflaeche* m);

// The message for an operation called with nullptr.
void meldeNull(const char* op);

// Runs an input handler's body. An exception from a shape's own operations (a learner's Geo)
// ends the handler; it is reported, and the input goes on with the next event.
template <class F>
void alsEingabe(const Malflaeche& m, F&& f) {
    ImEingang im;
    try {
        f();
    } catch (...) {
        m.meldeAusnahme("einer Form", std::current_exception());
    }
}

// Calls a listener or receiver. An exception it throws is reported under its name, and the
// call then counts as refused.
template <class F>
bool ruf(const Malflaeche& m, const char* wo, F&& f) {
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            return true;
        } else {
            return f();
        }
    } catch (...) {
        m.meldeAusnahme(wo, std::current_exception());
        return false;
    }
}

// Hands the shape back once it is on the board.
template <class T>
std::shared_ptr<T> gelegt(std::shared_ptr<T> form, bool ok) {
    return ok ? std::move(form) : nullptr;
}

// An entry of the clickable list that can take part in the pointer's routing.
inline bool gueltig(const std::shared_ptr<Verschiebbar>& v) { return v && v->Objekt && v->Empfaenger; }

} // namespace flaeche

// The surface's lock, taken by the surface alone. It steps aside for a painting that tries to
// take a snapshot (versucheSchnappe), and it refuses a thread that holds it already: that is a
// shape calling back into its own board from its drawing or hit test, which would wait for
// itself forever.
class Malflaeche::Wache {
public:
    // aendert: the operation changes what the board shows. While a full redraw goes on in
    // pieces (letting go of the lock between them), such an operation waits for its end rather
    // than have it start over; the others (the painting's snapshot, a tap that reaches nothing)
    // go on between the pieces.
    Wache(const Malflaeche& m, const char* op, bool aendert = false) : m_(m), eintrag_{&m, flaeche::gehalten} {
        if (flaeche::haeltSperre(&m)) {
            melde(std::string("Rueckruf:") + op,
                  std::string(op) +
                      " aus einer Form heraus abgelehnt: eine Form darf beim Zeichnen und in IstEnthalten "
                      "nichts mit ihrem eigenen Brett tun, sonst wartet das Brett auf sich selbst.");
            return;
        }
        nimm();
        if (aendert && m.ganzNeuLaeuft_ && m.ganzNeuFaden_ != std::this_thread::get_id()) {
            m.ganzNeuFertig_.wait(l_, [&m] { return !m.ganzNeuLaeuft_; });
            if (m_.messen_.load(std::memory_order_relaxed)) seit_ = std::chrono::steady_clock::now();
        }
    }
    ~Wache() {
        if (l_.owns_lock()) lass();
    }
    Wache(const Wache&) = delete;
    Wache& operator=(const Wache&) = delete;

    explicit operator bool() const noexcept { return l_.owns_lock(); }
    // Lets go, for a call of user code or a repaint request; nimm takes the lock again.
    void lass() {
        gemessen();
        flaeche::gehalten = eintrag_.darunter;
        // A matrix given up is freed once the lock is free: 200 KB back to the system cost more
        // than a hold of the lock should.
        const std::shared_ptr<wirkpult::Matrix> weg = std::move(m_.frei_);
        l_.unlock();
    }
    // The lock is handed on in turn: a mutex lets a thread that has just let go take it again
    // before a waiting one wakes up, so a routine moving shapes without a pause, or a full
    // redraw between its pieces, could keep an input handler waiting for ever. A thread that
    // finds others waiting lets them go first (for a while at the most: a waiter descheduled
    // for long does not stop the board).
    void nimm() {
        while (m_.vorrang_.load(std::memory_order_relaxed) > 0) std::this_thread::yield();
        for (int i = 0; i < 2000 && m_.wartende_.load(std::memory_order_relaxed) > 0; ++i) std::this_thread::yield();
        if (!l_.mutex()) l_ = std::unique_lock(m_.sperre, std::defer_lock);
        if (!l_.try_lock()) {
            m_.wartende_.fetch_add(1, std::memory_order_relaxed);
            l_.lock();
            m_.wartende_.fetch_sub(1, std::memory_order_relaxed);
        }
        flaeche::gehalten = &eintrag_;
        if (m_.messen_.load(std::memory_order_relaxed)) seit_ = std::chrono::steady_clock::now();
    }
    std::unique_lock<std::mutex>& sperre() noexcept { return l_; }

private:
    // With the measurement on (for the benchmarks): each hold of the lock, counted by its length.
    void gemessen() {
        if (!m_.messen_.load(std::memory_order_relaxed) || seit_ == std::chrono::steady_clock::time_point{}) return;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - seit_).count();
        m_.haltezeiten_[Malflaeche::halteklasse(ns)].fetch_add(1, std::memory_order_relaxed);
        seit_ = {};
    }

    const Malflaeche& m_;
    flaeche::Gehalten eintrag_;
    std::unique_lock<std::mutex> l_;
    std::chrono::steady_clock::time_point seit_{};
};

} // namespace wirkpult
