#include "Ereignisfaden.hpp"

#include <chrono>

#include "Absturz.hpp"
#include "Meldung.hpp"
#include "Prozessor.hpp"

namespace wirkpult {

namespace {
// How long a thread woken ahead of work looks for it before it sleeps again: longer than a key
// press takes through the toolkit to the board, and short enough not to count for the CPU while
// keys are held down.
constexpr std::chrono::microseconds bereitschaft{250};
} // namespace

Ereignisfaden::Ereignisfaden() : faden_([this] { lauf(); }) {}

Ereignisfaden::~Ereignisfaden() {
    {
        std::lock_guard l(sperre_);
        ende_ = true;
        schlange_.clear();
    }
    wecker_.notify_all();
    if (faden_.joinable()) faden_.join();
}

void Ereignisfaden::Schicke(std::function<void()> f) {
    {
        std::lock_guard l(sperre_);
        if (ende_) return;
        schlange_.push_back(std::move(f));
        geschickt_.fetch_add(1, std::memory_order_release);
    }
    wecker_.notify_one();
}

void Ereignisfaden::Bereite() {
    {
        std::lock_guard l(sperre_);
        if (ende_ || beschaeftigt_ || bereit_ || !schlange_.empty()) return;
        bereit_ = true;
        bereitKern_ = prozessorkern();
    }
    wecker_.notify_one();
}

void Ereignisfaden::WarteLeer() {
    std::unique_lock l(sperre_);
    leer_.wait(l, [this] { return ende_ || (schlange_.empty() && !beschaeftigt_); });
}

void Ereignisfaden::WarteKurz(std::chrono::microseconds d) {
    if (ImFaden()) return;
    const std::uint64_t ziel = geschickt_.load(std::memory_order_acquire);
    const auto frist = std::chrono::steady_clock::now() + d;
    while (erledigt_.load(std::memory_order_acquire) < ziel) {
        const int kern = prozessorkern();
        if ((kern >= 0 && kern == kern_.load(std::memory_order_relaxed)) || std::chrono::steady_clock::now() >= frist)
            return;
        dreheRunde();
    }
}

bool Ereignisfaden::ImFaden() const { return std::this_thread::get_id() == faden_.get_id(); }

void Ereignisfaden::lauf() {
    // Listeners run here: a recursion without end in one is told as well.
    absturz::gibNotstapel();
    std::unique_lock l(sperre_);
    for (;;) {
        wecker_.wait(l, [this] { return ende_ || !schlange_.empty() || bereit_; });
        if (ende_) break;
        if (schlange_.empty()) {
            // Woken ahead of work: it comes within a moment, mostly, and then finds the thread
            // awake, looking without the lock. Not giving the core away meanwhile: a thread that
            // yields on a busy machine may wait for it far longer than the moment it looks.
            bereit_ = false;
            const int kern = prozessorkern();
            if (kern >= 0 && kern == bereitKern_) continue; // back to sleep: the caller's core
            const std::uint64_t bisher = geschickt_.load(std::memory_order_relaxed);
            l.unlock();
            const auto frist = std::chrono::steady_clock::now() + bereitschaft;
            while (geschickt_.load(std::memory_order_acquire) == bisher && std::chrono::steady_clock::now() < frist)
                dreheRunde();
            l.lock();
            continue;
        }
        auto f = std::move(schlange_.front());
        schlange_.pop_front();
        beschaeftigt_ = true;
        kern_.store(prozessorkern(), std::memory_order_relaxed);
        l.unlock();
        // Handlers run without the queue's lock, so they may post more input. One that throws
        // (they catch what user code throws themselves) costs its own event, not the thread.
        try {
            f();
        } catch (...) {
            melde("Ausnahme im Ereignisfaden", "Ausnahme im Ereignisfaden: die Eingabe geht weiter.");
        }
        f = nullptr;
        erledigt_.fetch_add(1, std::memory_order_release);
        l.lock();
        beschaeftigt_ = false;
        if (schlange_.empty()) leer_.notify_all();
    }
    leer_.notify_all();
}

} // namespace wirkpult
