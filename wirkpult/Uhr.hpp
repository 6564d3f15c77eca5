// Instants, durations and the clock the stopwatch reads (replaceable in tests).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace wirkpult {

// A wall-clock reading (seconds and nanoseconds since 1970-01-01 UTC), and a monotonic one
// when the instant was read from the running clock.
struct Zeitpunkt {
    std::int64_t WandSek = -62135596800; // 0001-01-01 00:00:00 UTC: the zero instant
    std::int32_t WandNs = 0;
    bool HatMono = false;
    std::int64_t MonoNs = 0;
};

// b - a in nanoseconds: on the monotonic readings when both have one, else on the wall-clock
// readings; saturating at the ends of the signed 64-bit range.
std::int64_t dauerNs(const Zeitpunkt& a, const Zeitpunkt& b) noexcept;

class UhrInterface {
public:
    virtual ~UhrInterface() = default;
    virtual Zeitpunkt Jetzt() = 0;
    virtual void Schlafe(std::chrono::nanoseconds d) = 0;
};

// The system's clocks and sleep.
std::shared_ptr<UhrInterface> systemUhr();

} // namespace wirkpult
