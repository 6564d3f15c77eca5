// The whole-number helpers: the portable 128-bit arithmetic held against the compiler's own
// 128-bit types (in every build whose compiler has them, whichever of the two the library
// uses), and the clamps and wraps into the 64-bit range. The library never divides by zero,
// so no case here does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "wirkpult/Ganz128.hpp"
#include "wirkpult/Ganzzahl.hpp"

namespace {

namespace ganz = wirkpult::ganz;
using P = ganz::portabel::i128;
using PU = ganz::portabel::u128;

constexpr std::int64_t minI64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();

// What the shapes need at compile time, for the portable form in every build.
constexpr P spalten = 400;
static_assert(spalten - 401 == -1 && -1 == spalten - 401);
static_assert((PU{1} << 127) > PU{maxI64} && (PU{1} << 127 >> 127) == 1);
static_assert((P{1} << 127 >> 127) == -1);
static_assert(PU{-1} == PU::ausHaelften(~0ull, ~0ull) && P{-1} < 0 && !(PU{-1} < 0));
static_assert(P::ausHaelften(0x1234, 0x5678) * P::ausHaelften(0, 0x10000) == P::ausHaelften(0x12340000, 0x56780000));
static_assert(PU{~0ull} * PU{~0ull} == PU::ausHaelften(~0ull - 1, 1));
static_assert(P{-7} / 2 == -3 && P{-7} % 2 == -1 && P{7} / -2 == -3 && P{7} % -2 == 1);
static_assert(PU::ausHaelften(~0ull, ~0ull) / PU::ausHaelften(1, 0) == PU{~0ull});
static_assert(ganz::saettige(ganz::i128{1} << 64) == maxI64 && ganz::saettige(-(ganz::i128{1} << 64)) == minI64);
static_assert(ganz::kappe(-2.5f) == -2);

// The 64-bit helpers, at the ends of their range.
TEST(Ganzzahl, SaettigenKappenUndWickelnAnDenEnden) {
    const std::int64_t grenzeF = ganz::kappe(std::nextafter(9223372036854775808.0f, 0.0f));
    EXPECT_EQ(grenzeF, 9223371487098961920); // the largest float below 2^63, exactly
    const struct {
        float f;
        std::int64_t soll;
    } kappen[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {0.99f, 0},
        {-0.99f, 0},
        {-1.5f, -1},
        {1e10f, 10000000000},
        {9223372036854775808.0f, maxI64},
        {-9223372036854775808.0f, minI64}, // exactly -2^63, in range
        {std::nextafter(-9223372036854775808.0f, -INFINITY), minI64},
        {std::numeric_limits<float>::max(), maxI64},
        {std::numeric_limits<float>::lowest(), minI64},
        {INFINITY, maxI64},
        {-INFINITY, minI64},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& k : kappen) EXPECT_EQ(ganz::kappe(k.f), k.soll) << k.f;

    const ganz::i128 zwei64 = ganz::i128{1} << 64;
    const struct {
        ganz::i128 v;
        std::int64_t soll;
    } saettigen[] = {
        {0, 0},
        {-1, -1},
        {maxI64, maxI64},
        {minI64, minI64},
        {ganz::i128{maxI64} + 1, maxI64},
        {ganz::i128{minI64} - 1, minI64},
        {zwei64, maxI64},
        {zwei64 - 1, maxI64}, // low half all ones, which as 64 bits would read -1
        {-zwei64, minI64},    // low half 0
        {-zwei64 + 1, minI64},
        {ganz::i128{1} << 126, maxI64},
        {-(ganz::i128{1} << 126), minI64},
    };
    for (const auto& s : saettigen) EXPECT_EQ(ganz::saettige(s.v), s.soll) << static_cast<double>(s.v);

    EXPECT_EQ(ganz::plusWrap(maxI64, 1), minI64);
    EXPECT_EQ(ganz::plusWrap(minI64, -1), maxI64);
    EXPECT_EQ(ganz::plusWrap(minI64, minI64), 0);
    EXPECT_EQ(ganz::minusWrap(minI64, 1), maxI64);
    EXPECT_EQ(ganz::minusWrap(0, minI64), minI64);
    EXPECT_EQ(ganz::minusWrap(maxI64, minI64), -1);
}

#ifdef __SIZEOF_INT128__

// The compiler's types, the reference.
__extension__ typedef __int128 E;
__extension__ typedef unsigned __int128 EU;

constexpr EU eins = 1;

PU alsPU(EU e) { return PU::ausHaelften(static_cast<std::uint64_t>(e >> 64), static_cast<std::uint64_t>(e)); }
P alsP(EU e) { return P(alsPU(e)); }
EU bits(PU p) { return EU{p.hoch()} << 64 | p.tief(); }
EU bits(P p) { return bits(PU(p)); }

// The library's i128 holding e, whichever type it is.
template <class G = ganz::i128>
G alsGanz(EU e) {
    if constexpr (std::is_same_v<G, E>)
        return static_cast<E>(e);
    else
        return alsP(e);
}

std::string hex(EU e) {
    std::ostringstream s;
    s << std::hex << "0x" << static_cast<std::uint64_t>(e >> 64) << '_' << static_cast<std::uint64_t>(e);
    return s.str();
}

// The edge values as bit patterns: around 0, the 64-bit ends, the carry between the halves,
// the 128-bit ends, and halves of 0 or all ones.
const std::vector<EU>& kanten() {
    static const std::vector<EU> k = [] {
        const EU h = eins << 64, m = ~EU{0};
        std::vector<EU> v = {0,
                             1,
                             2,
                             3,
                             m,
                             m - 1,
                             m - 2,
                             static_cast<EU>(E{minI64}),
                             static_cast<EU>(E{minI64} - 1),
                             static_cast<EU>(maxI64),
                             eins << 63,
                             (eins << 63) + 1,
                             h - 1,
                             h,
                             h + 1,
                             h + (h - 1),
                             ~h + 1,
                             ~h,
                             ~h + 2,
                             (eins << 127) - 1,
                             eins << 127,
                             (eins << 127) + 1,
                             (eins << 127) + (h - 1),
                             m << 64,
                             (m << 64) + 1,
                             m >> 64,
                             m >> 1,
                             eins << 96,
                             (eins << 96) - 1,
                             (eins << 96) + 1,
                             static_cast<EU>(10'000'000'000'000'000'000ull) * 10'000'000'000'000'000'000ull,
                             0x0123'4567'89ab'cdefull,
                             EU{0xfedc'ba98'7654'3210ull} << 64 | 0x0f0f'0f0f'0f0f'0f0full};
        return v;
    }();
    return k;
}

// Random values of every width and sign, so that divisors of one and of two halves, and
// quotients of every size, come up often.
struct Zufall {
    std::mt19937_64 g{0x6a09e667f3bcc908ull};
    EU roh() { return EU{g()} << 64 | g(); }
    EU wert() {
        const EU v = roh() >> (g() % 128);
        return (g() & 1) ? ~v + 1 : v;
    }
};

// The edge values and n random ones.
std::vector<EU> kantenUndZufall(int n) {
    Zufall z;
    std::vector<EU> werte = kanten();
    for (int i = 0; i < n; ++i) werte.push_back(z.wert());
    return werte;
}

// The first operation on which the portable form differs from the reference for a and b,
// unsigned and signed, or an empty string. Division by zero, and the signed division of the
// smallest value by -1 (an overflow), are left out, as in the library.
std::string abweichung(EU a, EU b) {
    const PU ua = alsPU(a), ub = alsPU(b);
    const P sa = alsP(a), sb = alsP(b);
    const auto ea = static_cast<E>(a), eb = static_cast<E>(b);
    const auto sollS = [](E e) { return static_cast<EU>(e); };
    if (bits(ua + ub) != a + b) return "u+";
    if (bits(ua - ub) != a - b) return "u-";
    if (bits(ua * ub) != a * b) return "u*";
    if (bits(sa + sb) != a + b || bits(sa - sb) != a - b || bits(sa * sb) != a * b) return "s+-*";
    if (bits(ua & ub) != (a & b) || bits(ua | ub) != (a | b) || bits(ua ^ ub) != (a ^ b)) return "bits";
    if ((ua < ub) != (a < b) || (ua <= ub) != (a <= b) || (ua == ub) != (a == b) || (ua > ub) != (a > b)) return "u<";
    if ((sa < sb) != (ea < eb) || (sa <= sb) != (ea <= eb) || (sa >= sb) != (ea >= eb) || (sa != sb) != (ea != eb))
        return "s<";
    if (b != 0) {
        if (bits(ua / ub) != a / b) return "u/";
        if (bits(ua % ub) != a % b) return "u%";
        if (!(ea == std::numeric_limits<E>::min() && eb == -1)) {
            if (bits(sa / sb) != sollS(ea / eb)) return "s/";
            if (bits(sa % sb) != sollS(ea % eb)) return "s%";
        }
    }
    return {};
}

void pruefePaare(const std::vector<std::pair<EU, EU>>& paare) {
    int fehler = 0;
    for (const auto& [a, b] : paare)
        if (const std::string op = abweichung(a, b); !op.empty()) {
            ADD_FAILURE() << op << " bei " << hex(a) << ", " << hex(b);
            if (++fehler == 10) return;
        }
}

TEST(Ganz128, RechnetUndVergleichtWieDerEingebauteTypAnDenKanten) {
    std::vector<std::pair<EU, EU>> paare;
    for (const EU a : kanten())
        for (const EU b : kanten()) paare.push_back({a, b});
    pruefePaare(paare);
}

TEST(Ganz128, RechnetUndVergleichtWieDerEingebauteTypBeiZufallspaaren) {
    Zufall z;
    std::vector<std::pair<EU, EU>> paare;
    for (int i = 0; i < 200'000; ++i) paare.push_back({z.wert(), z.wert()});
    // Quotients just beside a whole number, where an estimated digit needs its correction.
    for (int i = 0; i < 50'000; ++i) {
        const EU b = z.wert() | 1, q = z.roh() >> (64 + z.g() % 64);
        paare.push_back({q * b, b});
        paare.push_back({q * b - 1, b});
        paare.push_back({q * b + (b - 1), b});
    }
    pruefePaare(paare);
}

TEST(Ganz128, EinstelligeOperationenUndSchiebenWieDerEingebauteTyp) {
    std::vector<EU> werte = kantenUndZufall(2'000);
    for (const EU a : werte) {
        SCOPED_TRACE(hex(a));
        const PU u = alsPU(a);
        const P s = alsP(a);
        ASSERT_EQ(bits(-u), -a);
        ASSERT_EQ(bits(-s), -a);
        ASSERT_EQ(bits(~u), ~a);
        PU v = u;
        ASSERT_EQ(bits(v++), a);
        ASSERT_EQ(bits(v), a + 1);
        ASSERT_EQ(bits(--v), a);
        ASSERT_EQ(bits(v--), a);
        ASSERT_EQ(bits(++v), a);
        ASSERT_EQ(static_cast<bool>(u), a != 0);
        ASSERT_EQ(!s, a == 0);
        for (int k = 0; k < 128; ++k) {
            ASSERT_EQ(bits(u << k), a << k) << k;
            ASSERT_EQ(bits(s << k), a << k) << k;
            ASSERT_EQ(bits(u >> k), a >> k) << k;
            ASSERT_EQ(bits(s >> k), static_cast<EU>(static_cast<E>(a) >> k)) << k; // arithmetic
        }
    }
}

// Every built-in whole-number type converts in as the built-in conversion sign-extends or
// zero-extends it, and out by its low bits.
template <class T>
unsigned long long alsZahl(T v) {
    return static_cast<unsigned long long>(v);
} // printable, and one to one

template <class T>
void pruefeGanzzahltyp(EU a) {
    const auto rein = [](T v) {
        EXPECT_EQ(bits(PU{v}), static_cast<EU>(v)) << alsZahl(v);
        EXPECT_EQ(bits(P{v}), static_cast<EU>(static_cast<E>(v))) << alsZahl(v);
    };
    rein(std::numeric_limits<T>::min());
    rein(std::numeric_limits<T>::max());
    rein(static_cast<T>(a));
    EXPECT_EQ(alsZahl(static_cast<T>(alsPU(a))), alsZahl(static_cast<T>(a)));
    EXPECT_EQ(alsZahl(static_cast<T>(alsP(a))), alsZahl(static_cast<T>(static_cast<E>(a))));
}

template <class... T>
void pruefeGanzzahltypen(EU a) {
    (pruefeGanzzahltyp<T>(a), ...);
}

TEST(Ganz128, UmwandlungenZwischenGanzzahltypen) {
    std::vector<EU> werte = kantenUndZufall(1'000);
    for (const EU a : werte) {
        SCOPED_TRACE(hex(a));
        pruefeGanzzahltypen<bool, char, signed char, unsigned char, char8_t, char16_t, char32_t, wchar_t, short,
                            unsigned short, int, unsigned, long, unsigned long, long long, unsigned long long>(a);
        EXPECT_EQ(bits(PU(alsP(a))), a);
        EXPECT_EQ(bits(P(alsPU(a))), a);
    }
}

// Conversions to the float types round once as the built-in ones do. Beside the random values:
// for each float width p, values of p + 1 significant bits that end in 1 (a tie between two
// floats) at every position, and one above and below them, where a conversion that rounds
// twice or drops the bits shifted out goes wrong.
template <class F>
void pruefeNachFloat(const std::vector<EU>& werte) {
    int fehler = 0;
    for (const EU a : werte) {
        const F u = static_cast<F>(alsPU(a)), s = static_cast<F>(alsP(a));
        const F sollU = static_cast<F>(a), sollS = static_cast<F>(static_cast<E>(a));
        if (u != sollU || s != sollS) {
            ADD_FAILURE() << hex(a) << " as a float of " << std::numeric_limits<F>::digits << " digits";
            if (++fehler == 10) return;
        }
    }
}

TEST(Ganz128, NachFloatGerundetWieDerEingebauteTyp) {
    std::vector<EU> werte = kantenUndZufall(20'000);
    Zufall z;
    for (const int p : {std::numeric_limits<float>::digits, std::numeric_limits<double>::digits,
                        std::numeric_limits<long double>::digits})
        for (int stelle = 0; stelle + p + 1 <= 128; ++stelle)
            for (int i = 0; i < 8; ++i) {
                const EU oben = (z.roh() >> (127 - p)) | (eins << p) | 1; // p + 1 bits, ending in 1
                const EU w = oben << stelle;
                werte.insert(werte.end(), {w, w + 1, w - 1, ~w + 1, ~w, ~w + 2});
            }
    pruefeNachFloat<float>(werte);
    pruefeNachFloat<double>(werte);
    pruefeNachFloat<long double>(werte);
}

// From a float, truncated toward zero, over the whole range of both types.
template <class F>
void pruefeVonFloat() {
    std::mt19937_64 g(0xbb67ae8584caa73bull);
    std::vector<F> werte = {F(0),
                            F(-0.0),
                            F(0.5),
                            F(0.999),
                            F(1),
                            F(1.5),
                            F(-1.5),
                            F(2.5),
                            F(-2.5),
                            std::nextafter(std::ldexp(F(1), 64), F(0)),
                            std::ldexp(F(1), 64),
                            std::nextafter(std::ldexp(F(1), 64), F(INFINITY)),
                            std::nextafter(std::ldexp(F(1), 127), F(0)),
                            std::ldexp(F(-1), 127)};
    for (int i = 0; i < 20'000; ++i) {
        const F f = std::ldexp(static_cast<F>(g() | (std::uint64_t{1} << 63)), static_cast<int>(g() % 135) - 71);
        werte.push_back(f); // below 2^127
        werte.push_back(-f);
    }
    for (const F f : werte) {
        ASSERT_EQ(bits(P(f)), static_cast<EU>(static_cast<E>(f))) << f;
        if (f < 0) continue;
        ASSERT_EQ(bits(PU(f)), static_cast<EU>(f)) << f;
        ASSERT_EQ(bits(PU(f * 2)), static_cast<EU>(f * 2)) << f; // up to 2^128
    }
    const F groesste = std::nextafter(std::ldexp(F(1), 128), F(0)); // float's largest value
    EXPECT_EQ(bits(PU(groesste)), static_cast<EU>(groesste));
}

TEST(Ganz128, VonFloatAbgeschnittenWieDerEingebauteTyp) {
    pruefeVonFloat<float>();
    pruefeVonFloat<double>();
    pruefeVonFloat<long double>();
}

// saettige on the library's own i128, whichever it is.
TEST(Ganz128, SaettigeWieAufDemEingebautenTyp) {
    std::vector<EU> werte = kantenUndZufall(20'000);
    for (const EU a : werte) {
        const auto e = static_cast<E>(a);
        const std::int64_t soll = e < minI64 ? minI64 : e > maxI64 ? maxI64 : static_cast<std::int64_t>(e);
        ASSERT_EQ(ganz::saettige(alsGanz(a)), soll) << hex(a);
    }
}

#endif // __SIZEOF_INT128__

} // namespace
