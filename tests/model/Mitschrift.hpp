// The record the tests keep of what reaches them on other threads (listeners and receivers on
// the event thread, a label written by the stopwatch's loop, the library's messages): written
// from any thread, read, taken or waited for by the test. Needs no test framework, so that the
// guide's picture programs and the soak use it as well.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wirkpult/Meldung.hpp"

namespace mitschrift {

using Zeilen = std::vector<std::string>;

// Entries in the order they were written.
template <class Eintrag>
class Aufzeichnung {
public:
    Aufzeichnung() = default;
    Aufzeichnung(const Aufzeichnung&) = delete;
    Aufzeichnung& operator=(const Aufzeichnung&) = delete;

    void schreibe(Eintrag e) {
        {
            std::lock_guard l(m_);
            eintraege_.push_back(std::move(e));
        }
        cv_.notify_all();
    }
    // Everything written so far.
    std::vector<Eintrag> zeilen() const {
        std::lock_guard l(m_);
        return eintraege_;
    }
    // Everything written so far, which the record then forgets.
    std::vector<Eintrag> nimm() {
        std::lock_guard l(m_);
        return std::exchange(eintraege_, {});
    }
    void leere() {
        std::lock_guard l(m_);
        eintraege_.clear();
    }
    std::size_t anzahl() const {
        std::lock_guard l(m_);
        return eintraege_.size();
    }
    // The n-th entry (from 1) once it has been written; nothing if it is not there within frist.
    std::optional<Eintrag> warteAuf(std::size_t n, std::chrono::nanoseconds frist) const {
        std::unique_lock l(m_);
        if (n == 0 || !cv_.wait_for(l, frist, [&] { return eintraege_.size() >= n; })) return std::nullopt;
        return eintraege_[n - 1];
    }

private:
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::vector<Eintrag> eintraege_;
};

// A record of lines.
using Mitschrift = Aufzeichnung<std::string>;

// The lines of z that hold teil, in order.
inline Zeilen mit(const Zeilen& z, const std::string& teil) {
    Zeilen n;
    for (const std::string& s : z)
        if (s.find(teil) != std::string::npos) n.push_back(s);
    return n;
}

// The library's messages to learners (Meldung.hpp) while it lives, caught as lines instead of
// going to standard error. Routing them here also lets every kind be told once more.
class Meldungen : public Mitschrift {
public:
    Meldungen() {
        wirkpult::leiteMeldungenUm([this](const std::string& z) { schreibe(z); });
    }
    ~Meldungen() { wirkpult::leiteMeldungenUm(nullptr); }
};

} // namespace mitschrift
