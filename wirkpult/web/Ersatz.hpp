// What the C++ library of Debian's emscripten (3.1.6, an LLVM 14 libc++) lacks of C++20 and the
// model uses: std::atomic_ref, std::bit_cast and std::from_chars and std::to_chars for double. The web build
// includes this header ahead of every file (-include), the learner's too, as the public
// headers use atomic_ref; where the library has them, it adds nothing.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

#if !defined(__cpp_lib_atomic_ref)
namespace std {
// The two operations the model uses, on the compiler's atomic built-ins (lock-free for the
// 64-bit integers it is used with).
template <class T>
class atomic_ref {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit atomic_ref(T& t) noexcept : p_(&t) {}
    T load(std::memory_order o = std::memory_order_seq_cst) const noexcept { return __atomic_load_n(p_, ordnung(o)); }
    void store(T v, std::memory_order o = std::memory_order_seq_cst) const noexcept {
        __atomic_store_n(p_, v, ordnung(o));
    }

private:
    static constexpr int ordnung(std::memory_order o) noexcept {
        switch (o) {
        case std::memory_order_relaxed: return __ATOMIC_RELAXED;
        case std::memory_order_consume: return __ATOMIC_CONSUME;
        case std::memory_order_acquire: return __ATOMIC_ACQUIRE;
        case std::memory_order_release: return __ATOMIC_RELEASE;
        case std::memory_order_acq_rel: return __ATOMIC_ACQ_REL;
        default: return __ATOMIC_SEQ_CST;
        }
    }
    T* p_;
};
} // namespace std
#endif

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class Nach, class Von>
constexpr Nach bit_cast(const Von& v) noexcept {
    static_assert(sizeof(Nach) == sizeof(Von));
    return __builtin_bit_cast(Nach, v);
}
} // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
namespace std {
// Decimal (general) or hexadecimal (hex: the digits without "0x") as strtod reads them; the
// caller has checked the grammar already. emscripten's C library has only the "C" locale, so
// the decimal point is '.'. A value beyond a double's range is out of range, as a missing
// conversion would report it.
inline from_chars_result from_chars(const char* anfang, const char* ende, double& wert,
                                    chars_format format = chars_format::general) {
    std::string text = format == chars_format::hex ? "0x" : "";
    text.append(anfang, ende);
    errno = 0;
    char* gelesen = nullptr;
    const double d = std::strtod(text.c_str(), &gelesen);
    const std::size_t laenge = static_cast<std::size_t>(gelesen - text.c_str());
    const std::size_t vorsatz = format == chars_format::hex ? 2 : 0;
    if (laenge <= vorsatz) return {anfang, std::errc::invalid_argument};
    const char* stelle = anfang + (laenge - vorsatz);
    if (errno == ERANGE) return {stelle, std::errc::result_out_of_range};
    wert = d;
    return {stelle, std::errc{}};
}

// Fixed notation with `stellen` decimals of the exact binary value: the C library's printf
// (musl) rounds that exact value, ties to even.
inline to_chars_result to_chars(char* anfang, char* ende, double wert, chars_format, int stellen) {
    const int n = std::snprintf(anfang, static_cast<std::size_t>(ende - anfang), "%.*f", stellen, wert);
    if (n < 0 || n >= ende - anfang) return {ende, std::errc::value_too_large};
    return {anfang + n, std::errc{}};
}
} // namespace std
#endif
