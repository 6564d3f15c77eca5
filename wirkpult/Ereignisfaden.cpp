#include "Ereignisfaden.hpp"

#include "Absturz.hpp"
#include "Meldung.hpp"

namespace wirkpult {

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
    }
    wecker_.notify_one();
}

void Ereignisfaden::WarteLeer() {
    std::unique_lock l(sperre_);
    leer_.wait(l, [this] { return ende_ || (schlange_.empty() && !beschaeftigt_); });
}

bool Ereignisfaden::ImFaden() const { return std::this_thread::get_id() == faden_.get_id(); }

void Ereignisfaden::lauf() {
    // Listeners run here: a recursion without end in one is told as well.
    absturz::gibNotstapel();
    std::unique_lock l(sperre_);
    for (;;) {
        wecker_.wait(l, [this] { return ende_ || !schlange_.empty(); });
        if (ende_) break;
        auto f = std::move(schlange_.front());
        schlange_.pop_front();
        beschaeftigt_ = true;
        l.unlock();
        // Handlers run without the queue's lock, so they may post more input. One that throws
        // (they catch what user code throws themselves) costs its own event, not the thread.
        try {
            f();
        } catch (...) {
            melde("Ausnahme im Ereignisfaden", "Ausnahme im Ereignisfaden: die Eingabe geht weiter.");
        }
        f = nullptr;
        l.lock();
        beschaeftigt_ = false;
        if (schlange_.empty()) leer_.notify_all();
    }
    leer_.notify_all();
}

} // namespace wirkpult
