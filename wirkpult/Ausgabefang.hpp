// The test bench's capture of the process's standard output (Pruefstand.hpp tells what a test
// sees of it). Ausgabefang_posix.cpp does it; Ausgabefang_win.cpp has no capture.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace wirkpult {

// Descriptor 1 of the process goes into an unlinked temporary file while any bench uses the
// capture, and everything caught goes on to the real standard output when the last one is done.
class Ausgabefang {
public:
    // The process's one capture. Never destroyed: a bench may end while the process winds down.
    static Ausgabefang& eins() {
        static Ausgabefang* const f = new Ausgabefang;
        return *f;
    }
    // A user begins (the first one starts the capture); where its part of the file begins,
    // -1 without a capture.
    std::int64_t an();
    // What was caught from ab on; "" for -1.
    std::string lies(std::int64_t ab);
    // A user is done (the last one ends the capture and writes everything on).
    void ab();

private:
    Ausgabefang() = default;

    std::mutex m_;
    int nutzer_ = 0;
    int datei_ = -1;
    int frueher_ = -1; // the descriptor 1 had before
};

} // namespace wirkpult
