// The process's end through std::exit on another thread than the main one while a board window
// is open: a routine, a listener or a thread of the learner's own that ends the game so. The
// exiting thread destroys the process's statics, the toolkit's among them, while the main thread
// would still run the window on them; here the window stops first and the main thread waits
// outside the toolkit until the process is gone, so the exit status is the one given and the
// output arrives.
#pragma once

namespace wirkpult::ausgang {

// Whether the caller is the thread that runs main (the toolkit's thread).
bool imHauptfaden() noexcept;

// Main thread: a window opens (before its event loop runs), and its event loop has returned.
// fensterZu is false when another thread ends the process meanwhile: the caller then must not
// touch the toolkit again nor return, and waits (warteAufsEnde) until the process is gone.
void fensterOffen();
bool fensterZu();
[[noreturn]] void warteAufsEnde();

// On a thread that ends the process: stops the open window's event loop and waits, a few
// seconds at most, until the main thread stands outside the toolkit; writes on what standard
// output and standard error hold. Nothing on the main thread or without an open window.
void haltAn();

// The part of a thread of the library's own (the routine's, the event thread's) that sees the
// thread end: kept in a thread_local, it is destroyed when the thread returns and when it calls
// std::exit, the latter before any of the process's statics. fertig() says the thread returned.
class Wache {
public:
    ~Wache();
    void fertig() noexcept { fertig_ = true; }

private:
    bool fertig_ = false;
};

} // namespace wirkpult::ausgang
