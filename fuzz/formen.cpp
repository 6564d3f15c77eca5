// Circles (by corner or centre, outlined or filled), rectangles (outlined or filled) and texts
// with arbitrary 64-bit arguments. Each drawing must finish (libFuzzer's -timeout catches a
// hang), write nothing but cells of its matrix, and set exactly the cells of the plain
// algorithm: the walk itself (filled row by row for the filled shapes) where it takes fewer
// than 10^5 steps, and for larger shapes a reading, row by row or cell by cell, of what the walk
// sets. Hit tests and moves run on the same values; the sanitizers catch any overflow on the
// way. The walks and readings are the tests' own references (tests/referenz/Formen.hpp).
//
// Input: one byte for the shape, its arguments (each chosen by a byte: raw bits, near the
// board, near the ends of the 64-bit range, a power of two, or the negative of the shape's
// extent plus a little, so that huge shapes still cross the board), for a circle a byte that
// may move it so that a chosen cell of its arc lies on the board, the probe points of the hit
// test, and for a text its bytes, the rest of the input.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Eingabe.hpp"
#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Mittelkreis.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Text.hpp"
#include "wirkpult/VollerKreis.hpp"
#include "wirkpult/VollesRechteck.hpp"
#include "referenz/Formen.hpp"

namespace {

using wirkpult::Matrix;
using wirkpult::ganz::i128;
using wirkpult::ganz::u128;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr i128 spalten = wirkpult::Breite;
constexpr i128 zeilen = wirkpult::Hoehe;
constexpr i128 schrittGrenze = 100'000; // the plain walks are run below this many steps

[[noreturn]] void fehler(const char* was, const std::string& form) {
    std::fprintf(stderr, "%s\n  %s\n", was, form.c_str());
    std::abort();
}

// --- Arguments -----------------------------------------------------------------------------

std::int64_t wert(fuzz::Leser& l, std::int64_t ausdehnung = 0) {
    static constexpr std::int64_t nahe[] = {0, 1, 200, 250, 399, 400, 499, 500, -1, -8, 8};
    static constexpr std::int64_t enden[] = {kMin, kMax, kMin / 2, kMax / 2, 1024, -1024};
    const std::uint8_t art = l.byte();
    switch (art % 5) {
    case 0: return l.ganz64();
    case 1: return wirkpult::ganz::plusWrap(nahe[(art / 5) % std::size(nahe)], l.klein());
    case 2: return wirkpult::ganz::plusWrap(enden[(art / 5) % std::size(enden)], l.klein());
    case 3: { // +-2^k and its neighbours: huge radii and widths
        const auto p = static_cast<std::int64_t>(std::uint64_t{1} << (l.byte() % 63));
        return wirkpult::ganz::plusWrap((art & 0x80) ? -p : p, l.klein());
    }
    default: // -extent + a board position: the far side of a huge shape on the board
        return wirkpult::ganz::plusWrap(wirkpult::ganz::minusWrap(0, ausdehnung),
                                        wirkpult::ganz::plusWrap(nahe[(art / 5) % std::size(nahe)], l.klein()));
    }
}

// --- The board in a guarded block ----------------------------------------------------------

// A matrix between two guard zones, on the heap, where AddressSanitizer watches its edges too.
struct Bewacht {
    std::array<std::uint64_t, 64> vorn{};
    Matrix m{};
    std::array<std::uint64_t, 64> hinten{};

    bool unberuehrt() const {
        const auto null = [](const auto& a) { return std::all_of(a.begin(), a.end(), [](auto v) { return v == 0; }); };
        return null(vorn) && null(hinten);
    }
};

bool gleich(const Matrix& a, const Matrix& b) { return std::memcmp(&a.Punkte, &b.Punkte, sizeof a.Punkte) == 0; }

std::string unterschied(const Matrix& ist, const Matrix& soll) {
    std::string s;
    int n = 0;
    for (std::size_t x = 0; x < ist.Punkte.size(); ++x)
        for (std::size_t y = 0; y < ist.Punkte[x].size(); ++y)
            if (ist.Punkte[x][y] != soll.Punkte[x][y] && n++ < 8)
                s += " (" + std::to_string(x) + "," + std::to_string(y) + (ist.Punkte[x][y] ? ") extra" : ") missing");
    return s + " [" + std::to_string(n) + " cells differ]";
}

// Draws the shape into a fresh guarded matrix and checks that the shape itself stayed as it was.
template <class Form>
std::unique_ptr<Bewacht> zeichne(const Form& f) {
    auto b = std::make_unique<Bewacht>();
    const std::string vorher = f.String();
    f.Zeichnen(b->m);
    if (!b->unberuehrt()) fehler("drawing wrote outside its matrix", vorher);
    if (f.String() != vorher) fehler("drawing changed the shape", vorher);
    return b;
}

void vergleiche(const Matrix& ist, const Matrix& soll, const char* was, const std::string& form) {
    if (!gleich(ist, soll)) fehler(was, form + unterschied(ist, soll));
}

// --- Circle --------------------------------------------------------------------------------

// (cx - x1)^2 + (cy - y1)^2 <= r^2 in exact arithmetic: a square past 2^128 is past r^2.
bool imKreis(i128 cx, i128 cy, std::int64_t radius, std::int64_t x1, std::int64_t y1) {
    const auto betrag = [](i128 v) { return static_cast<u128>(v < 0 ? -v : v); };
    const u128 dx = betrag(cx - x1), dy = betrag(cy - y1), r = betrag(radius);
    u128 qx, qy, summe;
    if (__builtin_mul_overflow(dx, dx, &qx) || __builtin_mul_overflow(dy, dy, &qy) ||
        __builtin_add_overflow(qx, qy, &summe))
        return false;
    return summe <= r * r;
}

// The circle shapes built from a corner (x, y) or a centre, as outline or filled.
enum class Kreisart { Kreis, VollerKreis, Mittelkreis, VollerMittelkreis };

template <class Form>
void pruefeKreis(fuzz::Leser& l, const Form& k, i128 cx, i128 cy, bool voll) {
    const std::int64_t r = k.Radius;
    const auto ist = zeichne(k);
    auto soll = std::make_unique<Matrix>();
    if (voll)
        referenz::vollerKreisAufDemBrett(cx, cy, r, referenz::in(*soll));
    else
        referenz::kreisAufDemBrett(cx, cy, r, referenz::in(*soll));
    vergleiche(ist->m, *soll,
               voll ? "filled circle differs from its rows" : "circle differs from the cells of the walk", k.String());
    if (r < schrittGrenze) { // about 0.71 r steps, none for a negative radius
        auto walk = std::make_unique<Matrix>();
        const auto umriss = [&](auto zelle) { referenz::mittelkreis(cx, cy, r, zelle); };
        if (voll)
            referenz::gefuellt(umriss, referenz::in(*walk));
        else
            umriss(referenz::in(*walk));
        vergleiche(ist->m, *walk, voll ? "filled circle differs from the filled walk" : "circle differs from the walk",
                   k.String());
    }

    const std::int64_t x = k.X, y = k.Y;
    const std::int64_t proben[][2] = {{x, y},
                                      {wirkpult::ganz::plusWrap(x, r), wirkpult::ganz::plusWrap(y, r)},
                                      {wert(l), wert(l)},
                                      {wirkpult::ganz::plusWrap(x, wert(l)), wirkpult::ganz::plusWrap(y, wert(l))},
                                      {kMin, kMax}};
    for (const auto& p : proben)
        if (k.IstEnthalten(p[0], p[1]) != imKreis(cx, cy, r, p[0], p[1])) fehler("circle hit test", k.String());
}

void kreis(fuzz::Leser& l, Kreisart art) {
    const bool mitte = art == Kreisart::Mittelkreis || art == Kreisart::VollerMittelkreis;
    const bool voll = art == Kreisart::VollerKreis || art == Kreisart::VollerMittelkreis;
    const std::int64_t r = wert(l);
    // The corner, or the centre (which, chosen by the extent, lies a radius left of or above a
    // board position: the far rim is on the board).
    std::int64_t x = wert(l, r), y = wert(l, r);
    if (l.byte() & 1 && r >= 0) {
        // Put the cell of some step t of the walk, (cx - t, cy - y(t)), onto the board, so that
        // a huge circle crosses it anywhere along its arc, not only near its extremes.
        const u128 t = static_cast<u128>(l.bytes(8)) % (static_cast<u128>(r) + 1);
        const i128 a = l.byte() * i128{399} / 255, b = l.byte() * i128{499} / 255;
        const i128 versatz = mitte ? 0 : r;
        const i128 nx = a + static_cast<i128>(t) - versatz;
        const i128 ny = b + static_cast<i128>(referenz::yBeiSchritt(static_cast<u128>(r), t)) - versatz;
        if (nx >= kMin && nx <= kMax && ny >= kMin && ny <= kMax) {
            x = static_cast<std::int64_t>(nx);
            y = static_cast<std::int64_t>(ny);
        }
    }
    const i128 cx = mitte ? x : static_cast<i128>(x) + r, cy = mitte ? y : static_cast<i128>(y) + r;
    switch (art) {
    case Kreisart::Kreis: pruefeKreis(l, wirkpult::Kreis(x, y, r), cx, cy, voll); break;
    case Kreisart::VollerKreis: pruefeKreis(l, wirkpult::VollerKreis(x, y, r), cx, cy, voll); break;
    case Kreisart::Mittelkreis: pruefeKreis(l, wirkpult::Mittelkreis(x, y, r), cx, cy, voll); break;
    case Kreisart::VollerMittelkreis: pruefeKreis(l, wirkpult::VollerMittelkreis(x, y, r), cx, cy, voll); break;
    }
}

// --- Rectangle -----------------------------------------------------------------------------

// Cell by cell: a board cell of row Y or Y + Hoehe between the two side columns, or of
// column X or X + Breite between the two edge rows.
void rechteckZellen(Matrix& m, i128 x0, i128 y0, i128 x1, i128 y1) {
    auto zelle = referenz::in(m);
    for (i128 a = 0; a < spalten; ++a)
        if (x0 <= a && a <= x1) {
            zelle(a, y0);
            zelle(a, y1);
        }
    for (i128 b = 0; b < zeilen; ++b)
        if (y0 <= b && b <= y1) {
            zelle(x0, b);
            zelle(x1, b);
        }
}

template <class Form>
void pruefeRechteck(fuzz::Leser& l, const Form& q, bool voll) {
    const std::int64_t x = q.X, y = q.Y, b = q.Breite, h = q.Hoehe;
    const auto ist = zeichne(q);
    const i128 x0 = x, y0 = y, x1 = x0 + b, y1 = y0 + h;

    auto soll = std::make_unique<Matrix>();
    if (voll)
        referenz::vollesRechteckAufDemBrett(x, y, b, h, referenz::in(*soll));
    else
        rechteckZellen(*soll, x0, y0, x1, y1);
    vergleiche(ist->m, *soll,
               voll ? "filled rectangle differs from its outline and area" : "rectangle differs from its edge cells",
               q.String());
    // A filled one with a negative width or height is its outline, and so is the walk.
    const bool nurUmriss = !voll || b < 0 || h < 0;
    if (nurUmriss && std::max<i128>(x1 - x0 + 1, 0) + std::max<i128>(y1 - y0 + 1, 0) < schrittGrenze) {
        auto walk = std::make_unique<Matrix>();
        referenz::rechteck(x, y, b, h, referenz::in(*walk));
        vergleiche(ist->m, *walk, "rectangle differs from the walk", q.String());
    }

    const std::int64_t proben[][2] = {{x, y},
                                      {wirkpult::ganz::plusWrap(x, b), wirkpult::ganz::plusWrap(y, h)},
                                      {wert(l), wert(l)},
                                      {kMin, kMax},
                                      {kMax, kMin}};
    for (const auto& p : proben) {
        const bool soll = x0 <= p[0] && p[0] <= x1 && y0 <= p[1] && p[1] <= y1;
        if (q.IstEnthalten(p[0], p[1]) != soll) fehler("rectangle hit test", q.String());
    }
}

void rechteck(fuzz::Leser& l, bool voll) {
    const std::int64_t b = wert(l), h = wert(l);
    const std::int64_t x = wert(l, b), y = wert(l, h);
    if (voll)
        pruefeRechteck(l, wirkpult::VollesRechteck(x, y, b, h), voll);
    else
        pruefeRechteck(l, wirkpult::Rechteck(x, y, b, h), voll);
}

// --- Text ----------------------------------------------------------------------------------

void text(fuzz::Leser& l) {
    const std::int64_t x = wert(l), y = wert(l);
    const std::int64_t proben[][2] = {{x, y}, {wert(l), wert(l)}, {kMax, kMax}, {kMin, kMin}};
    const auto t = wirkpult::NewText(x, y, l.rest());
    const std::string form = "Text at " + std::to_string(x) + " " + std::to_string(y) + ", " +
                             std::to_string(t->Text.size()) + " bytes";
    const auto ist = zeichne(*t);

    // Every byte, each glyph bit by bit: bytes without a glyph are blank and advance 7 columns.
    auto soll = std::make_unique<Matrix>();
    referenz::text(x, y, t->Text, referenz::in(*soll));
    vergleiche(ist->m, *soll, "text differs from its glyphs", form);

    // The hit area is 7 columns wide per byte with a glyph, 2 per byte without one.
    i128 breite = 0;
    for (const char c : t->Text) {
        const auto b = static_cast<unsigned char>(c);
        breite += b >= 32 && b <= 127 ? 7 : 2;
    }

    for (const auto& p : proben) {
        const bool drin = x <= p[0] && p[0] <= x + breite && y <= p[1] && p[1] <= y + i128{8};
        if (t->IstEnthalten(p[0], p[1]) != drin) fehler("text hit test", form);
    }
}

// --- Moves ---------------------------------------------------------------------------------

void verschieben(fuzz::Leser& l) {
    wirkpult::Kreis k(wert(l), wert(l), wert(l));
    const std::int64_t dx = wert(l), dy = wert(l);
    const auto soll = [](std::int64_t a, std::int64_t b) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    };
    const std::int64_t x = soll(k.X, dx), y = soll(k.Y, dy), r = k.Radius;
    k.Verschieben(dx, dy);
    if (k.GetX() != x || k.GetY() != y || k.Radius != r) fehler("a move does not wrap", k.String());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    fuzz::Leser l(daten, groesse);
    switch (l.byte() % 8) {
    case 0: kreis(l, Kreisart::Kreis); break;
    case 1: rechteck(l, false); break;
    case 2: text(l); break;
    case 3: verschieben(l); break;
    case 4: kreis(l, Kreisart::VollerKreis); break;
    case 5: rechteck(l, true); break;
    case 6: kreis(l, Kreisart::Mittelkreis); break;
    default: kreis(l, Kreisart::VollerMittelkreis); break;
    }
    return 0;
}
