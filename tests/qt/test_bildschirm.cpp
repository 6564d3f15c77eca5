// The display heights and the scale text made from them.
#include "wirkpult/qt/Bildschirm.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using wirkpult::skalierungstext;

constexpr std::int64_t groesste = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kleinste = std::numeric_limits<std::int64_t>::min();

TEST(Bildschirm, Skalierungstext) {
    struct Fall {
        std::int64_t screenY, realY;
        const char* text;
    } const faelle[] = {
        // Display rows and scaling: 1080 at 100 %, 150 %, 175 %; 2160 at 150 %.
        {1080, 1080, "1.000000"},
        {720, 1080, "0.666667"},
        {617, 1080, "0.571296"},
        {1440, 2160, "0.666667"},
        // No display height: nothing to correct, ratio 1. No screen height: 0, which the
        // toolkit does not use.
        {1080, 0, "1.000000"},
        {0, 0, "1.000000"},
        {0, 1080, "0.000000"},
        {0, -1080, "0.000000"}, // not "-0.000000"
        // Extremes: single-precision quotients of the rounded values, always finite.
        {groesste, 1, "9223372036854775808.000000"},
        {kleinste, 1, "-9223372036854775808.000000"},
        {kleinste, -1, "9223372036854775808.000000"},
        {groesste, kleinste, "-1.000000"},
        {kleinste, kleinste, "1.000000"},
        {1, groesste, "0.000000"},
        {groesste, 0, "1.000000"},
        {kleinste, 0, "1.000000"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(skalierungstext(f.screenY, f.realY), f.text) << f.screenY << " / " << f.realY;
}

#ifndef _WIN32
TEST(Bildschirm, OhneSkalierungGleicheHoehen) {
    // X does not scale for the process: both heights are the same, with or without a display.
    const wirkpult::Bildschirmhoehen h = wirkpult::bildschirmhoehen();
    EXPECT_EQ(h.screenY, h.realY);
    EXPECT_GE(h.screenY, 0);
    EXPECT_EQ(h.screenY, wirkpult::GetSystemMetrics(1));
    EXPECT_EQ(skalierungstext(h.screenY, h.realY), "1.000000");
    EXPECT_EQ(wirkpult::GetSystemMetrics(42), 0);
}
#endif

} // namespace
