// The test bench's capture of the process's standard output (Pruefstand.hpp tells what a test
// sees of it). Ausgabefang_posix.cpp does it; Ausgabefang_win.cpp has no capture.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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
    // Where the store ends now, once stdio has written on what it held for it; -1 without a
    // capture. The positions a bench's calls begin and end at, for Ausgabestrecken.
    std::int64_t stelle();
    // What was caught from ab up to bis, store positions as an() and stelle() give them; ""
    // for -1.
    std::string lies(std::int64_t ab, std::int64_t bis);
    // A user is done (the last one ends the capture and writes everything on).
    void ab();

    // Which stores a capture that starts from now on may use: memory, files. For the tests
    // of the ways the capture falls back; both by default.
    void erlaube(bool speicher, bool dateien);

private:
    Ausgabefang() = default;

    std::mutex m_;
    // (Where nothing captures, Windows' and the browser's half reads none of these.)
    [[maybe_unused]] int nutzer_ = 0;
    [[maybe_unused]] int datei_ = -1;
    [[maybe_unused]] int frueher_ = -1; // the descriptor 1 had before
    bool speicher_ = true;
    bool dateien_ = true;
};

// The stretches of the store that belong to one bench's routine (Pruefstand.hpp, "Standard
// output"): each from the start of a bench's call, and up to its end when the call left the
// board resting, or else on to the end of the next call that does. What comes between a call
// that left the board resting and the next call is the test's own. Positions of -1 (no
// capture) are ignored.
class Ausgabestrecken {
public:
    using Strecke = std::pair<std::int64_t, std::int64_t>; // from, up to

    // A call begins with the store at stelle; an open stretch goes on. A stretch that ended
    // right there goes on as well, so that calls with nothing between them give one stretch.
    void beginne(std::int64_t stelle) {
        if (stelle < 0 || offenAb_ >= 0) return;
        if (!fertig_.empty() && fertig_.back().second == stelle) {
            offenAb_ = fertig_.back().first;
            fertig_.pop_back();
        } else {
            offenAb_ = stelle;
        }
    }
    // The call ends with the store at stelle; ruhig: it left the board resting.
    void ende(std::int64_t stelle, bool ruhig) {
        if (stelle < 0 || offenAb_ < 0 || !ruhig) return;
        fertig_.emplace_back(offenAb_, stelle);
        offenAb_ = -1;
    }
    // Whether the last call left the board busy, so that its stretch goes on.
    bool offen() const noexcept { return offenAb_ >= 0; }
    // The stretches so far, an open one up to stelle.
    std::vector<Strecke> bis(std::int64_t stelle) const {
        std::vector<Strecke> alle = fertig_;
        if (offenAb_ >= 0 && stelle >= offenAb_) alle.emplace_back(offenAb_, stelle);
        return alle;
    }

private:
    std::vector<Strecke> fertig_;
    std::int64_t offenAb_ = -1;
};

} // namespace wirkpult
