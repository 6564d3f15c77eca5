// Whole-number helpers shared by the shapes and the surface.
//
// Every coordinate a user hands in is a signed 64-bit value, and every value of that range is
// valid. Sums of two of them (a corner plus a width, a centre X + r) are taken exactly in 128
// bits, so no intermediate step overflows; what is stored back into a 64-bit field wraps
// around in two's complement.
#pragma once

#include <cstdint>
#include <limits>

#include "Ganz128.hpp"

namespace wirkpult::ganz {

// The compiler's 128-bit types where it has them, being the fastest; otherwise (Visual Studio,
// or a build that sets WIRKPULT_GANZZAHL_PORTABEL to test it) the portable ones, which give
// the same results.
#if defined(__SIZEOF_INT128__) && !defined(WIRKPULT_GANZZAHL_PORTABEL)
// __extension__ keeps -Wpedantic quiet about the compiler's 128-bit type (g++ and clang).
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;
#else
using i128 = portabel::i128;
using u128 = portabel::u128;
#endif

// a + b, wrapping in two's complement instead of overflowing.
constexpr std::int64_t plusWrap(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// a - b, wrapping in two's complement instead of overflowing.
constexpr std::int64_t minusWrap(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

// A 128-bit value clamped into the 64-bit range.
constexpr std::int64_t saettige(i128 v) noexcept {
    constexpr i128 lo = std::numeric_limits<std::int64_t>::min();
    constexpr i128 hi = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v < lo ? lo : (v > hi ? hi : v));
}

// A float truncated toward zero into the 64-bit range: values beyond it saturate, NaN gives 0.
// (A plain cast of such a float is undefined behaviour.)
constexpr std::int64_t kappe(float f) noexcept {
    if (!(f == f)) return 0;
    if (f >= 9223372036854775808.0f) return std::numeric_limits<std::int64_t>::max();
    if (f < -9223372036854775808.0f) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(f);
}

} // namespace wirkpult::ganz
