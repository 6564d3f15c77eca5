// The event thread: runs input handlers one at a time, in the order they were posted.
#pragma once

#include <condition_variable>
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
    // Returns once everything posted before the call has run (not from the thread itself).
    void WarteLeer();
    // Whether the caller is the event thread.
    bool ImFaden() const;

private:
    void lauf();

    mutable std::mutex sperre_;
    std::condition_variable wecker_;
    std::condition_variable leer_;
    std::deque<std::function<void()>> schlange_;
    bool beschaeftigt_ = false;
    bool ende_ = false;
    std::thread faden_;
};

} // namespace wirkpult
