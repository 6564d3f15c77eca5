/*
 * Reads the system's wall and monotonic clocks into one instant and measures the time between two
 * instants. dauerNs uses the monotonic readings only if both instants carry one, since the wall
 * clock can be set while the program runs.
 */
#include "Uhr.hpp"

#include <thread>

#include "Ganzzahl.hpp"

namespace wirkpult {

namespace {

constexpr std::int64_t nsJeSek = 1'000'000'000;

class SystemUhr : public UhrInterface {
public:
    Zeitpunkt Jetzt() override {
        const auto wand = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
        const auto mono = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
        Zeitpunkt z;
        // Floor division, so that the nanoseconds stay in [0, 1e9) before 1970 as well.
        std::int64_t sek = wand / nsJeSek;
        // The remainder takes the sign of wand: for -1 ns the quotient is 0 and the remainder -1,
        // which becomes second -1 and 999999999 ns.
        std::int64_t rest = wand % nsJeSek;
        if (rest < 0) {
            rest += nsJeSek;
            --sek;
        }
        z.WandSek = sek;
        z.WandNs = static_cast<std::int32_t>(rest);
        z.HatMono = true;
        z.MonoNs = mono;
        return z;
    }

    void Schlafe(std::chrono::nanoseconds d) override { std::this_thread::sleep_for(d); }
};

} // namespace

std::int64_t dauerNs(const Zeitpunkt& a, const Zeitpunkt& b) noexcept {
    // Taken in 128 bits: the widest difference (about 2^64 s times 10^9) stays far below 2^127.
    using ganz::i128;
    if (a.HatMono && b.HatMono) return ganz::saettige(i128{b.MonoNs} - a.MonoNs);
    // The nanosecond part may be negative: from 1 s 900000000 ns to 3 s 100000000 ns is 2000000000
    // - 800000000 = 1200000000.
    const i128 sek = i128{b.WandSek} - a.WandSek;
    return ganz::saettige(sek * nsJeSek + (i128{b.WandNs} - a.WandNs));
}

std::shared_ptr<UhrInterface> systemUhr() {
    static const auto u = std::make_shared<SystemUhr>();
    return u;
}

} // namespace wirkpult
