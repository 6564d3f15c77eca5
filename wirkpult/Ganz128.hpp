// Exact 128-bit whole numbers in two 64-bit halves, for compilers that have no 128-bit integer
// type (Visual Studio). They give what the compiler's __int128 and unsigned __int128 give
// wherever those are defined, and a signed overflow wraps. A division by zero, a shift by 128
// or more and a float outside the range stay as undefined as they are there; the library
// never does any of them. Internal to the library, like Ganzzahl.hpp, which picks these or
// the compiler's types.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace wirkpult::ganz::portabel {

// Two's complement in 128 bits; signed (mitVorzeichen) or unsigned.
template <bool mitVorzeichen>
class Zahl128;

using i128 = Zahl128<true>;
using u128 = Zahl128<false>;

namespace detail {

// The full product of two 64-bit values, in 32-bit digits.
struct Produkt {
    std::uint64_t hoch, tief;
};
constexpr Produkt mal64(std::uint64_t a, std::uint64_t b) noexcept {
    constexpr std::uint64_t maske = 0xffff'ffff;
    const std::uint64_t a0 = a & maske, a1 = a >> 32, b0 = b & maske, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mitte = (p00 >> 32) + (p01 & maske) + (p10 & maske); // < 3 * 2^32
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mitte >> 32), (mitte << 32) | (p00 & maske)};
}

// (hoch * 2^64 + tief) / v and its remainder, for hoch < v: the long division of two 32-bit
// digits after normalising v, each digit estimated from v's top digit and corrected at most twice.
struct Teilung64 {
    std::uint64_t quotient, rest;
};
constexpr Teilung64 teile128durch64(std::uint64_t hoch, std::uint64_t tief, std::uint64_t v) noexcept {
    constexpr std::uint64_t basis = std::uint64_t{1} << 32;
    const int s = std::countl_zero(v);
    v <<= s;
    const std::uint64_t vn1 = v >> 32, vn0 = v & (basis - 1);
    const std::uint64_t un32 = (hoch << s) | (s == 0 ? 0 : tief >> (64 - s));
    const std::uint64_t un10 = tief << s;
    const std::uint64_t un1 = un10 >> 32, un0 = un10 & (basis - 1);

    std::uint64_t q1 = un32 / vn1, rhat = un32 - q1 * vn1;
    while (q1 >= basis || q1 * vn0 > basis * rhat + un1) {
        --q1;
        rhat += vn1;
        if (rhat >= basis) break;
    }
    const std::uint64_t un21 = un32 * basis + un1 - q1 * v; // wraps to the true value, < v
    std::uint64_t q0 = un21 / vn1;
    rhat = un21 - q0 * vn1;
    while (q0 >= basis || q0 * vn0 > basis * rhat + un0) {
        --q0;
        rhat += vn1;
        if (rhat >= basis) break;
    }
    return {q1 * basis + q0, (un21 * basis + un0 - q0 * v) >> s};
}

// Quotient and remainder, defined below the class.
template <bool mitVorzeichen>
constexpr Zahl128<mitVorzeichen> quotient(Zahl128<mitVorzeichen> a, Zahl128<mitVorzeichen> b) noexcept;
template <bool mitVorzeichen>
constexpr Zahl128<mitVorzeichen> rest(Zahl128<mitVorzeichen> a, Zahl128<mitVorzeichen> b) noexcept;

// 2^n as a float, for 0 <= n <= 64; exact.
template <std::floating_point F>
constexpr F zweiHoch(int n) noexcept {
    return n == 64 ? static_cast<F>(std::uint64_t{1} << 63) * 2 : static_cast<F>(std::uint64_t{1} << n);
}

} // namespace detail

template <bool mitVorzeichen>
class Zahl128 {
public:
    Zahl128() = default;

    // Every built-in whole number converts implicitly, sign-extended when it is signed, as it
    // converts to a built-in 128-bit type.
    template <std::integral T>
    constexpr Zahl128(T v) noexcept // NOLINT(google-explicit-constructor): stands for a built-in type
        : tief_(static_cast<std::uint64_t>(v)), hoch_(0) {
        if constexpr (std::is_signed_v<T>)
            if (v < 0) hoch_ = ~std::uint64_t{0};
    }

    // The other signedness, bit for bit.
    template <bool andere>
    requires(andere != mitVorzeichen) explicit constexpr Zahl128(Zahl128<andere> v) noexcept
        : tief_(v.tief()), hoch_(v.hoch()) {}

    // A float truncated toward zero; it must lie in the range, as for the built-in conversion.
    template <std::floating_point F>
    explicit constexpr Zahl128(F f) noexcept : Zahl128(ausFloat(f)) {}

    static constexpr Zahl128 ausHaelften(std::uint64_t hoch, std::uint64_t tief) noexcept {
        Zahl128 z;
        z.hoch_ = hoch;
        z.tief_ = tief;
        return z;
    }
    constexpr std::uint64_t hoch() const noexcept { return hoch_; }
    constexpr std::uint64_t tief() const noexcept { return tief_; }

    // The low bits, as a cast of a built-in 128-bit value takes them.
    template <std::integral T>
    requires(!std::same_as<T, bool>) explicit constexpr operator T() const noexcept { return static_cast<T>(tief_); }
    explicit constexpr operator bool() const noexcept { return (hoch_ | tief_) != 0; }

    // Rounded once, to nearest, as the built-in conversion rounds.
    template <std::floating_point F>
    explicit constexpr operator F() const noexcept {
        if (negativ()) return -betrag<F>(-*this);
        return betrag<F>(*this);
    }

    friend constexpr Zahl128 operator+(Zahl128 a, Zahl128 b) noexcept {
        const std::uint64_t tief = a.tief_ + b.tief_;
        return ausHaelften(a.hoch_ + b.hoch_ + (tief < a.tief_ ? 1 : 0), tief);
    }
    friend constexpr Zahl128 operator-(Zahl128 a, Zahl128 b) noexcept {
        return ausHaelften(a.hoch_ - b.hoch_ - (a.tief_ < b.tief_ ? 1 : 0), a.tief_ - b.tief_);
    }
    // The low 128 bits of the product, which in two's complement do not depend on the signs.
    friend constexpr Zahl128 operator*(Zahl128 a, Zahl128 b) noexcept {
        const detail::Produkt p = detail::mal64(a.tief_, b.tief_);
        return ausHaelften(p.hoch + a.tief_ * b.hoch_ + a.hoch_ * b.tief_, p.tief);
    }
    // Signed: truncated toward zero, the remainder taking the dividend's sign.
    friend constexpr Zahl128 operator/(Zahl128 a, Zahl128 b) noexcept { return detail::quotient(a, b); }
    friend constexpr Zahl128 operator%(Zahl128 a, Zahl128 b) noexcept { return detail::rest(a, b); }

    friend constexpr Zahl128 operator&(Zahl128 a, Zahl128 b) noexcept {
        return ausHaelften(a.hoch_ & b.hoch_, a.tief_ & b.tief_);
    }
    friend constexpr Zahl128 operator|(Zahl128 a, Zahl128 b) noexcept {
        return ausHaelften(a.hoch_ | b.hoch_, a.tief_ | b.tief_);
    }
    friend constexpr Zahl128 operator^(Zahl128 a, Zahl128 b) noexcept {
        return ausHaelften(a.hoch_ ^ b.hoch_, a.tief_ ^ b.tief_);
    }
    constexpr Zahl128 operator~() const noexcept { return ausHaelften(~hoch_, ~tief_); }

    // Shifts by 0 <= n < 128; a signed value shifts right arithmetically, as C++ defines it.
    template <std::integral T>
    friend constexpr Zahl128 operator<<(Zahl128 a, T n) noexcept {
        const auto s = static_cast<unsigned>(n);
        if (s == 0) return a;
        if (s >= 64) return ausHaelften(a.tief_ << (s - 64), 0);
        return ausHaelften((a.hoch_ << s) | (a.tief_ >> (64 - s)), a.tief_ << s);
    }
    template <std::integral T>
    friend constexpr Zahl128 operator>>(Zahl128 a, T n) noexcept {
        const auto s = static_cast<unsigned>(n);
        const std::uint64_t fuell = a.negativ() ? ~std::uint64_t{0} : 0;
        if (s == 0) return a;
        if (s >= 64) return ausHaelften(fuell, s == 64 ? a.hoch_ : (a.hoch_ >> (s - 64)) | (fuell << (128 - s)));
        return ausHaelften((a.hoch_ >> s) | (fuell << (64 - s)), (a.tief_ >> s) | (a.hoch_ << (64 - s)));
    }

    constexpr Zahl128 operator+() const noexcept { return *this; }
    constexpr Zahl128 operator-() const noexcept { return Zahl128{0} - *this; }

    friend constexpr bool operator==(Zahl128 a, Zahl128 b) noexcept { return a.hoch_ == b.hoch_ && a.tief_ == b.tief_; }
    friend constexpr std::strong_ordering operator<=>(Zahl128 a, Zahl128 b) noexcept {
        if (a.hoch_ != b.hoch_) {
            if constexpr (mitVorzeichen)
                return static_cast<std::int64_t>(a.hoch_) <=> static_cast<std::int64_t>(b.hoch_);
            else
                return a.hoch_ <=> b.hoch_;
        }
        return a.tief_ <=> b.tief_;
    }

    constexpr Zahl128& operator+=(Zahl128 b) noexcept { return *this = *this + b; }
    constexpr Zahl128& operator-=(Zahl128 b) noexcept { return *this = *this - b; }
    constexpr Zahl128& operator*=(Zahl128 b) noexcept { return *this = *this * b; }
    constexpr Zahl128& operator/=(Zahl128 b) noexcept { return *this = *this / b; }
    constexpr Zahl128& operator%=(Zahl128 b) noexcept { return *this = *this % b; }
    constexpr Zahl128& operator&=(Zahl128 b) noexcept { return *this = *this & b; }
    constexpr Zahl128& operator|=(Zahl128 b) noexcept { return *this = *this | b; }
    constexpr Zahl128& operator^=(Zahl128 b) noexcept { return *this = *this ^ b; }
    template <std::integral T>
    constexpr Zahl128& operator<<=(T n) noexcept {
        return *this = *this << n;
    }
    template <std::integral T>
    constexpr Zahl128& operator>>=(T n) noexcept {
        return *this = *this >> n;
    }
    constexpr Zahl128& operator++() noexcept { return *this += 1; }
    constexpr Zahl128& operator--() noexcept { return *this -= 1; }
    constexpr Zahl128 operator++(int) noexcept {
        const Zahl128 alt = *this;
        ++*this;
        return alt;
    }
    constexpr Zahl128 operator--(int) noexcept {
        const Zahl128 alt = *this;
        --*this;
        return alt;
    }

private:
    constexpr bool negativ() const noexcept { return mitVorzeichen && static_cast<std::int64_t>(hoch_) < 0; }

    // The float nearest to a value taken as unsigned. Below 2^64 the built-in conversion does
    // it. Above, a float as wide as 64 bits holds both halves exactly and their sum rounds once;
    // a narrower one gets the top 64 bits with the bits shifted out kept as one sticky bit,
    // which rounds the same way as the whole value, and then an exact power of two.
    template <std::floating_point F>
    static constexpr F betrag(Zahl128 z) noexcept {
        if (z.hoch_ == 0) return static_cast<F>(z.tief_);
        if constexpr (std::numeric_limits<F>::digits >= 64) {
            return static_cast<F>(z.hoch_) * detail::zweiHoch<F>(64) + static_cast<F>(z.tief_);
        } else {
            const int s = 64 - std::countl_zero(z.hoch_); // 1..64 bits beyond the low half
            const std::uint64_t weg = s == 64 ? z.tief_ : z.tief_ & ((std::uint64_t{1} << s) - 1);
            const std::uint64_t oben = static_cast<std::uint64_t>(u128(z) >> s) | (weg != 0 ? 1 : 0);
            return static_cast<F>(oben) * detail::zweiHoch<F>(s);
        }
    }

    // Truncated toward zero. At 2^64 and above a float with at most 64 digits is a whole number,
    // and its quotient by 2^64 and the remainder are exact.
    template <std::floating_point F>
    static constexpr Zahl128 ausFloat(F f) noexcept {
        if (f < 0) return -ausFloat(-f);
        const F zwei64 = detail::zweiHoch<F>(64);
        if (f < zwei64) return ausHaelften(0, static_cast<std::uint64_t>(f));
        const auto hoch = static_cast<std::uint64_t>(f / zwei64);
        return ausHaelften(hoch, static_cast<std::uint64_t>(f - static_cast<F>(hoch) * zwei64));
    }

    std::uint64_t tief_, hoch_;
};

namespace detail {

struct Teilung {
    u128 quotient, rest;
};

// v != 0. A divisor of one half: two digits of the 64-bit long division. A wider one: the
// quotient fits one half, is estimated from the divisor's normalised top half and is corrected
// by at most one.
constexpr Teilung teile(u128 u, u128 v) noexcept {
    if (v.hoch() == 0) {
        if (u.hoch() == 0) return {u.tief() / v.tief(), u.tief() % v.tief()};
        const std::uint64_t q1 = u.hoch() / v.tief();
        const Teilung64 t = teile128durch64(u.hoch() % v.tief(), u.tief(), v.tief());
        return {u128::ausHaelften(q1, t.quotient), t.rest};
    }
    const int n = std::countl_zero(v.hoch());
    const u128 halb = u >> 1;
    const std::uint64_t q1 = teile128durch64(halb.hoch(), halb.tief(), (v << n).hoch()).quotient;
    std::uint64_t q0 = q1 >> (63 - n);
    if (q0 != 0) --q0;
    u128 rest = u - u128{q0} * v;
    if (rest >= v) {
        ++q0;
        rest -= v;
    }
    return {q0, rest};
}

template <bool mitVorzeichen>
constexpr Zahl128<mitVorzeichen> quotient(Zahl128<mitVorzeichen> a, Zahl128<mitVorzeichen> b) noexcept {
    if constexpr (mitVorzeichen) {
        const bool na = a < 0, nb = b < 0;
        const i128 q(teile(u128(na ? -a : a), u128(nb ? -b : b)).quotient);
        return na != nb ? -q : q;
    } else {
        return teile(a, b).quotient;
    }
}

template <bool mitVorzeichen>
constexpr Zahl128<mitVorzeichen> rest(Zahl128<mitVorzeichen> a, Zahl128<mitVorzeichen> b) noexcept {
    if constexpr (mitVorzeichen) {
        const bool na = a < 0;
        const i128 r(teile(u128(na ? -a : a), u128(b < 0 ? -b : b)).rest);
        return na ? -r : r;
    } else {
        return teile(a, b).rest;
    }
}

} // namespace detail

} // namespace wirkpult::ganz::portabel
