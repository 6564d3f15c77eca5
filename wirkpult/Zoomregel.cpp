#include "Zoomregel.hpp"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

namespace wirkpult {

namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

bool istHexZiffer(char c) { return istZiffer(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Moves p past a run of characters that satisfy art; says whether there was at least one.
template <class Art>
bool lauf(std::string_view s, std::size_t& p, Art art) {
    const std::size_t anfang = p;
    while (p < s.size() && art(s[p])) ++p;
    return p > anfang;
}

// A mantissa (digits of kind art with at most one point, at least one digit), then an exponent
// introduced by klein or gross with an optional sign and decimal digits; the exponent is
// required when pflicht. Nothing may follow.
template <class Art>
bool zahlFolgt(std::string_view s, Art art, char klein, char gross, bool pflicht) {
    std::size_t p = 0;
    bool ziffern = lauf(s, p, art);
    if (p < s.size() && s[p] == '.') {
        ++p;
        ziffern = lauf(s, p, art) || ziffern;
    }
    if (!ziffern) return false;
    if (p < s.size() && (s[p] == klein || s[p] == gross)) {
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        if (!lauf(s, p, istZiffer)) return false;
    } else if (pflicht) {
        return false;
    }
    return p == s.size();
}

// The strict reading of a whole text as one double. The grammar is checked here rather than
// left to the conversion, which on its own would take "inf", "nan" and (in the C library's
// variant) leading blanks and the locale's decimal separator. Hexadecimal floats need their
// binary exponent ("0x1p2"), as in source code. A value too large or too small for a double
// to hold is no reading at all.
std::optional<double> alsZahl(std::string_view s) {
    bool negativ = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negativ = s[0] == '-';
        s.remove_prefix(1);
    }
    std::chars_format format = std::chars_format::general;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        if (!zahlFolgt(s, istHexZiffer, 'p', 'P', true)) return std::nullopt;
        format = std::chars_format::hex;
    } else if (!zahlFolgt(s, istZiffer, 'e', 'E', false)) {
        return std::nullopt;
    }
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(s.data(), s.data() + s.size(), wert, format);
    if (fehler != std::errc{} || ende != s.data() + s.size()) return std::nullopt;
    return negativ ? -wert : wert;
}

} // namespace

std::optional<double> zoomWert(const std::string& s, float aktuell) {
    // The steps are taken in single precision, like the zoom itself, and only then widened.
    if (s == "plus") {
        const float z = aktuell + ZoomSchritt;
        return static_cast<double>(z);
    }
    if (s == "minus") {
        const float z = aktuell - ZoomSchritt;
        return static_cast<double>(z);
    }
    return alsZahl(s);
}

bool zoomErlaubt(double i) { return i >= 0.1 && i < 30; }

std::string zoomText(float z) {
    // Fixed notation with one decimal of the float's exact binary value, ties to even,
    // independent of the locale. 64 places hold every finite float in this notation.
    std::array<char, 64> puffer{};
    const auto r = std::to_chars(puffer.data(), puffer.data() + puffer.size(), static_cast<double>(z),
                                 std::chars_format::fixed, 1);
    return std::string(puffer.data(), r.ptr);
}

} // namespace wirkpult
