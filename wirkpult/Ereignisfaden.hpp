// The event thread: runs input handlers one at a time, in the order they were posted.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace wirkpult {

class Ereignisfaden {
public:
    Ereignisfaden();
    ~Ereignisfaden(); // drops what has not started yet and joins
    Ereignisfaden(const Ereignisfaden&) = delete;
    Ereignisfaden& operator=(const Ereignisfaden&) = delete;

    // Queues f; never blocks on the handlers.
    void Schicke(std::function<void()> f);
    // Work is on its way (the window system has a key press that the toolkit is still reading):
    // an idle thread wakes now and looks for it without sleeping for a moment, so that its
    // waking up overlaps the way there rather than follows it. Not where it woke on the core of
    // the caller, which then could not go on until the look was over (a busy machine with no
    // core free). Never blocks; nothing when the thread is at work already.
    void Bereite();
    // Returns once everything posted before the call has run (not from the thread itself).
    void WarteLeer();
    // The same without sleeping, for d at most (the window's thread after a key: awake when the
    // key's listeners are done, it shows their picture at once instead of waking up for it).
    // Returns at once from the thread itself, and where the thread runs on the caller's core,
    // which it would only hold up.
    void WarteKurz(std::chrono::microseconds d);
    // Whether the caller is the event thread.
    bool ImFaden() const;

private:
    void lauf();

    mutable std::mutex sperre_;
    std::condition_variable wecker_;
    std::condition_variable leer_;
    std::deque<std::function<void()>> schlange_;
    bool beschaeftigt_ = false;
    bool bereit_ = false;                     // woken ahead of work (Bereite) ...
    int bereitKern_ = -1;                     // ... by a thread on this core
    std::atomic<std::uint64_t> geschickt_{0}; // counts Schicke, for the look without the lock ...
    std::atomic<std::uint64_t> erledigt_{0};  // ... and the pieces of work done
    std::atomic<int> kern_{-1};               // the core of the work under way
    bool ende_ = false;
    std::thread faden_;
};

} // namespace wirkpult
