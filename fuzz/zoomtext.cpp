// The zoom field's rules against an oracle of their own: a strict grammar for the accepted
// texts, the C library's strtod in the "C" locale for their values, and printf's "%.1f" for
// the text a zoom is shown with.
//
// Input: one byte choosing the current zoom (below 128: from a table; otherwise the next four
// bytes are its bits), then the text typed into the field.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include <locale.h>

#include "Eingabe.hpp"
#include "wirkpult/Zoomregel.hpp"

namespace {

[[noreturn]] void fehler(const char* was, const std::string& text, float zoom) {
    std::fprintf(stderr, "%s\n  text (%zu bytes): \"", was, text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127 && b != '"' && b != '\\')
            std::fputc(b, stderr);
        else
            std::fprintf(stderr, "\\x%02x", b);
    }
    std::fprintf(stderr, "\"\n  zoom: %a\n", static_cast<double>(zoom));
    std::abort();
}

// --- The grammar, as a state machine over the whole text ---------------------------------
//
// Decimal: optional sign, digits with at most one point (at least one digit), optional
// exponent e/E with optional sign and digits. Hexadecimal: optional sign, 0x or 0X, hex digits
// with at most one point (at least one digit) and a binary exponent p/P that is required.

enum Zustand : std::uint8_t {
    Anfang,
    Vorzeichen,
    Null,
    Ganz,
    Punkt,
    PunktAllein,
    Bruch,
    Exp,
    ExpVz,
    ExpZiffern,
    HexAnfang,
    HexGanz,
    HexPunkt,
    HexPunktAllein,
    HexBruch,
    HexExp,
    HexExpVz,
    HexExpZiffern,
    Falsch,
};

struct Lesung {
    bool passt = false;
    bool wertNichtNull = false; // some digit of the mantissa is not 0
};

bool dezimal(char c) { return c >= '0' && c <= '9'; }
bool hex(char c) { return dezimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool vz(char c) { return c == '+' || c == '-'; }

Zustand weiter(Zustand z, char c) {
    switch (z) {
    case Anfang:
        if (vz(c)) return Vorzeichen;
        [[fallthrough]];
    case Vorzeichen:
        if (c == '0') return Null;
        if (dezimal(c)) return Ganz;
        if (c == '.') return PunktAllein;
        return Falsch;
    case Null:
        if (c == 'x' || c == 'X') return HexAnfang;
        [[fallthrough]];
    case Ganz:
        if (dezimal(c)) return Ganz;
        if (c == '.') return Punkt;
        if (c == 'e' || c == 'E') return Exp;
        return Falsch;
    case Punkt:
    case Bruch:
        if (dezimal(c)) return Bruch;
        if (c == 'e' || c == 'E') return Exp;
        return Falsch;
    case PunktAllein: return dezimal(c) ? Bruch : Falsch;
    case Exp:
        if (vz(c)) return ExpVz;
        [[fallthrough]];
    case ExpVz:
    case ExpZiffern: return dezimal(c) ? ExpZiffern : Falsch;
    case HexAnfang:
        if (hex(c)) return HexGanz;
        return c == '.' ? HexPunktAllein : Falsch;
    case HexGanz:
        if (hex(c)) return HexGanz;
        if (c == '.') return HexPunkt;
        return (c == 'p' || c == 'P') ? HexExp : Falsch;
    case HexPunkt:
    case HexBruch:
        if (hex(c)) return HexBruch;
        return (c == 'p' || c == 'P') ? HexExp : Falsch;
    case HexPunktAllein: return hex(c) ? HexBruch : Falsch;
    case HexExp:
        if (vz(c)) return HexExpVz;
        [[fallthrough]];
    case HexExpVz:
    case HexExpZiffern: return dezimal(c) ? HexExpZiffern : Falsch;
    case Falsch: break;
    }
    return Falsch;
}

Lesung lies(const std::string& s) {
    Lesung l;
    Zustand z = Anfang;
    for (const char c : s) {
        const Zustand neu = weiter(z, c);
        const bool mantisse = neu == Ganz || neu == Bruch || neu == HexGanz || neu == HexBruch;
        if (mantisse && c != '0') l.wertNichtNull = true;
        z = neu;
        if (z == Falsch) return {};
    }
    l.passt = z == Null || z == Ganz || z == Punkt || z == Bruch || z == ExpZiffern || z == HexExpZiffern;
    return l;
}

// --- The oracle ----------------------------------------------------------------------------

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// The value of a text, or nothing. A number that a double cannot hold, because it rounds to
// an infinity or a non-zero number that rounds to zero, is no value either.
std::optional<double> erwarteterWert(const std::string& s, float zoom) {
    if (s == "plus") return static_cast<double>(zoom + 0.1f);
    if (s == "minus") return static_cast<double>(zoom - 0.1f);
    const Lesung l = lies(s);
    if (!l.passt) return std::nullopt;
    char* ende = nullptr;
    errno = 0;
    const double v = strtod_l(s.c_str(), &ende, cLocale());
    if (ende != s.c_str() + s.size()) fehler("oracle: strtod does not read the whole text", s, zoom);
    if (std::isinf(v)) return std::nullopt;
    if (v == 0 && l.wertNichtNull) return std::nullopt;
    return v;
}

bool gleich(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0; // tells 0 from -0
}

std::string mitPrintf(float z) {
    // "C" locale for this thread, whatever the process has.
    const locale_t vorher = uselocale(cLocale());
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.1f", static_cast<double>(z));
    uselocale(vorher);
    return puffer;
}

bool erlaubt(double i) { return i >= 0.1 && i < 30.0; }

const float zoomTabelle[] = {
    1.0f,
    0.1f,
    0.2f,
    0.15f,
    0.25f,
    2.5f,
    29.9f,
    29.99f,
    30.0f,
    0.0f,
    -0.0f,
    -1.0f,
    0.05f,
    0x1.dffffep4f, // the float just below 30
    0x1.99999ap-4f,
    std::numeric_limits<float>::max(),
    -std::numeric_limits<float>::max(),
    std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    1e30f,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The edges of the zoom range, once.
    const std::string leer;
    if (!wirkpult::zoomErlaubt(0.1) || wirkpult::zoomErlaubt(std::nextafter(0.1, 0.0)) ||
        !wirkpult::zoomErlaubt(std::nextafter(30.0, 0.0)) || wirkpult::zoomErlaubt(30.0) ||
        wirkpult::zoomErlaubt(std::nan("")))
        fehler("zoomErlaubt: wrong edges", leer, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    fuzz::Leser l(daten, groesse);
    const std::uint8_t wahl = l.byte();
    const float zoom = wahl < 128 ? zoomTabelle[wahl % std::size(zoomTabelle)] : l.gleitzahl();
    const std::string text = l.rest();

    const std::optional<double> ist = wirkpult::zoomWert(text, zoom);
    const std::optional<double> soll = erwarteterWert(text, zoom);
    if (ist.has_value() != soll.has_value())
        fehler(ist ? "zoomWert reads a text that is no number" : "zoomWert rejects a number", text, zoom);
    if (ist && !gleich(*ist, *soll)) {
        std::fprintf(stderr, "read %a, expected %a\n", *ist, *soll);
        fehler("zoomWert reads a wrong value", text, zoom);
    }
    if (ist && wirkpult::zoomErlaubt(*ist) != erlaubt(*ist)) fehler("zoomErlaubt: wrong answer", text, zoom);

    if (wirkpult::zoomText(zoom) != mitPrintf(zoom)) {
        std::fprintf(stderr, "zoomText \"%s\", printf \"%s\"\n", wirkpult::zoomText(zoom).c_str(),
                     mitPrintf(zoom).c_str());
        fehler("zoomText differs from %.1f", text, zoom);
    }

    // An accepted value settles: the field shows its one-decimal text, which reads as a number
    // again; if that number is accepted too, its own text is the same, so the nested change
    // handler ends there.
    if (ist && wirkpult::zoomErlaubt(*ist)) {
        const float neu = static_cast<float>(*ist);
        const std::string gezeigt = wirkpult::zoomText(neu);
        const std::optional<double> wieder = wirkpult::zoomWert(gezeigt, neu);
        if (!wieder) fehler("the text of an accepted zoom does not read as a number", gezeigt, neu);
        if (wirkpult::zoomErlaubt(*wieder) && wirkpult::zoomText(static_cast<float>(*wieder)) != gezeigt)
            fehler("the text of an accepted zoom does not settle", gezeigt, neu);
    }
    return 0;
}
