// Who watches the event thread for a listener that holds it up: a keyboard listener, mouse
// receiver or pointer listener that pauses or loops stops all further input, silently. Once a
// call of such user code has run for more than a second, one German message says which kind
// of listener it is and that the input waits meanwhile. Its thread sleeps while nothing is
// called and wakes about once a second while input comes in, never while the board rests.
// Switched on by the window's start-up; the test bench's clock is not real time, so not there.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace wirkpult {

class Aufpasser {
public:
    Aufpasser() = default;
    ~Aufpasser();
    Aufpasser(const Aufpasser&) = delete;
    Aufpasser& operator=(const Aufpasser&) = delete;

    void an() noexcept { an_.store(true); }

    // A call of user code on the event thread, named by its operation ("TasteGedrueckt", ...),
    // for as long as the Ruf lives.
    class Ruf {
    public:
        Ruf(Aufpasser& a, const char* wo) : a_(a.an_.load(std::memory_order_relaxed) ? &a : nullptr) {
            if (a_) a_->beginne(wo);
        }
        ~Ruf() {
            if (a_) a_->wo_.store(nullptr);
        }
        Ruf(const Ruf&) = delete;
        Ruf& operator=(const Ruf&) = delete;

    private:
        Aufpasser* a_;
    };

private:
    void beginne(const char* wo);
    void lauf();

    std::atomic<bool> an_{false};
    std::atomic<const char*> wo_{nullptr}; // the call under way, if any
    std::atomic<std::uint64_t> nr_{0};     // counts the calls
    std::atomic<std::int64_t> seit_{0};    // when the call under way began, in ns of steady_clock
    std::atomic<bool> scharf_{false};      // the watcher looks at the calls
    std::mutex m_;
    std::condition_variable cv_;
    bool ende_ = false;
    std::once_flag start_;
    std::thread faden_;
};

} // namespace wirkpult
