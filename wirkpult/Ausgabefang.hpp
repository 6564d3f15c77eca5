// The test bench's capture of the process's standard output (Pruefstand.hpp tells what a test
// sees of it). Ausgabefang_posix.cpp does it; Ausgabefang_win.cpp has no capture.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace wirkpult {

// Descriptor 1 of the process goes into an unlinked store while any bench uses the capture,
// and everything caught goes on to the real standard output when the last one is done. The
// store is memory where the system has such files (so no full disk loses anything), else a
// file in TMPDIR, else one in /tmp; with none of them the output goes on uncaught, and a
// message says so. Should the process die meanwhile (a crash signal, std::exit), what was
// caught still reaches the real standard output first.
class Ausgabefang {
public:
    // The process's one capture. Never destroyed: a bench may end while the process winds down.
    static Ausgabefang& eins() {
        static Ausgabefang* const f = new Ausgabefang;
        return *f;
    }
    // A user begins (the first one starts the capture); where its part of the store begins,
    // -1 without a capture.
    std::int64_t an();
    // What was caught from ab on; "" for -1.
    std::string lies(std::int64_t ab);
    // A user is done (the last one ends the capture and writes everything on).
    void ab();

    // Which stores a capture that starts from now on may use: memory, files. For the tests
    // of the ways the capture falls back; both by default.
    void erlaube(bool speicher, bool dateien);

private:
    Ausgabefang() = default;

    std::mutex m_;
    int nutzer_ = 0;
    int datei_ = -1;
    int frueher_ = -1; // the descriptor 1 had before
    bool speicher_ = true;
    bool dateien_ = true;
};

// Gives the calling thread, until it ends, a stack of its own for the capture's crash
// handler, so that even a routine whose stack ran over (a recursion without end) hands on its
// output. A stack the thread has already (a sanitizer's) is left as it is.
void gibNotstapel();

} // namespace wirkpult
