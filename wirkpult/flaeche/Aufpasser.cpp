#include "wirkpult/flaeche/Aufpasser.hpp"

#include <cstring>
#include <string>

#include "wirkpult/Meldung.hpp"

namespace wirkpult {

namespace {

using Uhr = std::chrono::steady_clock;
constexpr std::chrono::seconds geduld{1};

std::int64_t jetztNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Uhr::now().time_since_epoch()).count();
}

// What the learner calls the listener that an operation belongs to.
const char* artVon(const char* wo) {
    if (std::strncmp(wo, "Taste", 5) == 0) return "Ein Tastenhoerer";
    if (std::strncmp(wo, "MitMaus", 7) == 0) return "Ein Mausempfaenger";
    return "Ein Zeigerhoerer";
}

} // namespace

Aufpasser::~Aufpasser() {
    {
        std::lock_guard l(m_);
        ende_ = true;
    }
    cv_.notify_all();
    if (faden_.joinable()) faden_.join();
}

void Aufpasser::beginne(const char* wo) {
    seit_.store(jetztNs());
    nr_.fetch_add(1);
    wo_.store(wo);
    std::call_once(start_, [this] { faden_ = std::thread([this] { lauf(); }); });
    if (!scharf_.exchange(true)) {
        std::lock_guard l(m_);
        cv_.notify_one();
    }
}

void Aufpasser::lauf() {
    std::unique_lock l(m_);
    std::uint64_t gemeldet = 0; // the call already told of
    for (;;) {
        cv_.wait(l, [this] { return ende_ || scharf_.load(); });
        if (ende_) return;
        const std::uint64_t nr = nr_.load();
        const char* wo = wo_.load();
        if (!wo) {
            // Nothing under way. Input comes in runs, and a call that has to wake this thread
            // pays for the wake-up: it looks again in a second and sleeps until the next call
            // only when none came meanwhile (or one began just now).
            if (cv_.wait_until(l, Uhr::now() + geduld, [this] { return ende_; })) return;
            if (nr_.load() != nr || wo_.load()) continue;
            scharf_.store(false);
            if (wo_.load()) scharf_.store(true);
            continue;
        }
        // A second after the call began, or a second from now for one already told of.
        const auto frist = nr == gemeldet ? Uhr::now() + geduld
                                          : Uhr::time_point(std::chrono::nanoseconds(seit_.load())) + geduld;
        if (cv_.wait_until(l, frist, [this] { return ende_; })) return;
        if (nr_.load() != nr || wo_.load() != wo || nr == gemeldet) continue;
        gemeldet = nr;
        melde(std::string("Aufgehalten:") + wo,
              std::string(artVon(wo)) + " (" + wo +
                  ") haelt den Ereignisfaden seit ueber einer Sekunde auf: solange er nicht zurueckkehrt, wartet "
                  "jede weitere Taste und jeder Mausklick. Pause und Schleifen gehoeren in lauf; ein Hoerer sollte "
                  "gleich zurueckkehren.");
    }
}

} // namespace wirkpult
