/*
 * Backs the lock guard with a per-thread chain of held boards and a histogram of hold times. The
 * guard asks the chain before locking and files each measured hold by class; quantiles are read
 * from those counts.
 */
#include "wirkpult/flaeche/Wache.hpp"

#include <algorithm>

#include "wirkpult/flaeche/Aufruf.hpp"

namespace wirkpult {

thread_local int flaeche::eingabeTiefe = 0;
thread_local const flaeche::Gehalten* flaeche::gehalten = nullptr;

bool flaeche::haeltSperre(const Malflaeche::Innen* m) {
    // The whole chain counts: drawing on board A may use board B, whose shape calls back into A.
    for (const Gehalten* g = gehalten; g; g = g->darunter)
        if (g->flaeche == m) return true;
    return false;
}

void flaeche::meldeNull(const char* op) {
    melde(std::string("nullptr:") + op, std::string(op) + " mit nullptr aufgerufen: es geschieht nichts.");
}

// Classes of a quarter of a power of two each, from 1 ns; the last holds everything longer.
namespace {
constexpr double halteklassenSchritt = 1.189207115; // 2^(1/4)
} // namespace

std::size_t Malflaeche::Innen::halteklasse(std::int64_t ns) noexcept {
    std::size_t k = 0;
    // 0 ns stays in class 0, 1 ns goes to class 1.
    for (double grenze = 1.0; k + 1 < anzahlHalteklassen && static_cast<double>(ns) >= grenze;
         grenze *= halteklassenSchritt)
        ++k;
    return k;
}

void Malflaeche::Innen::messeSperre(bool an) {
    for (auto& z : haltezeiten_) z.store(0);
    messen_.store(an);
}

std::chrono::nanoseconds Malflaeche::Innen::sperrdauer(double anteil) const {
    std::uint64_t alle = 0;
    for (const auto& z : haltezeiten_) alle += z.load();
    if (alle == 0) return {};
    // Zero-based rank: of 4 holds, 0.5 gives rank 2, and 1.0 is capped at 3, the longest.
    const auto ziel = std::min(alle - 1, static_cast<std::uint64_t>(anteil * static_cast<double>(alle)));
    std::uint64_t bisher = 0;
    double grenze = 1.0;
    for (const auto& z : haltezeiten_) {
        bisher += z.load();
        if (bisher > ziel) break;
        grenze *= halteklassenSchritt;
    }
    return std::chrono::nanoseconds(static_cast<std::int64_t>(grenze));
}

} // namespace wirkpult
