// The surface's lock as the surface takes it: fair to those who wait, stepping aside for the
// painting, refusing a thread that holds it already, and measured for the benchmarks.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "wirkpult/Meldung.hpp"
#include "wirkpult/flaeche/Innen.hpp"

namespace wirkpult {
namespace flaeche {

// The surfaces whose lock this thread holds, innermost first: a shape drawn on one board may
// well use another one, only not its own.
struct Gehalten {
    const Malflaeche::Innen* flaeche;
    const Gehalten* darunter;
};
extern thread_local const Gehalten* gehalten;

bool haeltSperre(const Malflaeche::Innen* m);

} // namespace flaeche

// The surface's lock, taken by the surface alone. It steps aside for a painting that tries to
// take a snapshot (versucheSchnappe), and it refuses a thread that holds it already: that is a
// shape calling back into its own board from its drawing or hit test, which would wait for
// itself forever.
class Wache {
public:
    // aendert: the operation changes what the board shows. While a full redraw goes on in
    // pieces (letting go of the lock between them), such an operation waits for its end rather
    // than have it start over; the others (the painting's snapshot, a tap that reaches nothing)
    // go on between the pieces.
    Wache(Malflaeche::Innen& m, const char* op, bool aendert = false) : m_(m), eintrag_{&m, flaeche::gehalten} {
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
        if (!l_.mutex()) l_ = std::unique_lock(m_.m.sperre, std::defer_lock);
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
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - seit_).count();
        m_.haltezeiten_[Malflaeche::Innen::halteklasse(ns)].fetch_add(1, std::memory_order_relaxed);
        seit_ = {};
    }

    Malflaeche::Innen& m_;
    flaeche::Gehalten eintrag_;
    std::unique_lock<std::mutex> l_;
    std::chrono::steady_clock::time_point seit_{};
};

} // namespace wirkpult
