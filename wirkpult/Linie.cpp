#include "Linie.hpp"

#include <algorithm>

#include "Formauskunft.hpp"
#include "Ganzzahl.hpp"

// The walk in closed form. Let a be the longer (major) axis and b the other one, da >= db the
// extents along them, and k_i the cells the walk has stepped along b after i steps along a.
// The midpoint walk (decision D = 2 db - da, step b when D > 0, then D -= 2 da; D += 2 db)
// keeps k_i the largest k with 2 da k < 2 db i + da, that is
//
//     k_i = floor((2 db i + da - 1) / (2 da)),
//
// the nearest whole number to i db / da, halves rounded toward the start. (k can grow by at
// most one per step since db <= da, and it grows exactly when D > 0.) With i db = q da + r this
// is q + floor((2 r + da - 1) / (2 da)); every term stays below 2^128, although 2 db i alone
// may not. The walk only visits the major coordinates on the board: from the first of them on
// it carries the remainder e = (2 db i + da - 1) mod 2 da forward, as the midpoint walk does.

namespace wirkpult {

namespace {

using ganz::i128;
using ganz::u128;

struct Gang {
    bool xHaupt = true; // x is the major axis
    i128 a0 = 0, a1 = 0, b0 = 0;
    int sa = 1, sb = 1;  // the directions of the steps along a and b
    u128 da = 0, db = 0; // the extents, da >= db
};

u128 betrag(i128 v) { return v < 0 ? static_cast<u128>(-v) : static_cast<u128>(v); }

Gang gangVon(const Linie& l) {
    const i128 dx = i128{l.X2} - l.X, dy = i128{l.Y2} - l.Y;
    Gang g;
    g.xHaupt = betrag(dx) >= betrag(dy);
    const i128 da = g.xHaupt ? dx : dy, db = g.xHaupt ? dy : dx;
    g.a0 = g.xHaupt ? l.X : l.Y;
    g.a1 = g.xHaupt ? l.X2 : l.Y2;
    g.b0 = g.xHaupt ? l.Y : l.X;
    g.sa = da < 0 ? -1 : 1;
    g.sb = db < 0 ? -1 : 1;
    g.da = betrag(da);
    g.db = betrag(db);
    return g;
}

// The walk's state after i steps (0 <= i <= da): the offset k along b and the remainder e.
struct Stand {
    u128 k = 0, e = 0;
};

Stand standNach(const Gang& g, u128 i) {
    if (g.da == 0) return {};
    const u128 p = i * g.db; // i, db < 2^64
    const u128 q = p / g.da, r = p % g.da;
    const u128 rest = 2 * r + g.da - 1; // < 3 da
    return {q + rest / (2 * g.da), rest % (2 * g.da)};
}

i128 nebenBei(const Gang& g, u128 k) { return g.sb > 0 ? g.b0 + static_cast<i128>(k) : g.b0 - static_cast<i128>(k); }

} // namespace

void Linie::SetX(std::int64_t x) {
    X2 = ganz::plusWrap(X2, ganz::minusWrap(x, X));
    schreibe(X, x);
}

void Linie::SetY(std::int64_t y) {
    Y2 = ganz::plusWrap(Y2, ganz::minusWrap(y, Y));
    schreibe(Y, y);
}

void Linie::Verschieben(std::int64_t x, std::int64_t y) {
    Punkt::Verschieben(x, y);
    X2 = ganz::plusWrap(X2, x);
    Y2 = ganz::plusWrap(Y2, y);
}

bool Linie::IstEnthalten(std::int64_t x, std::int64_t y) const {
    const Gang g = gangVon(*this);
    const i128 a = g.xHaupt ? x : y, b = g.xHaupt ? y : x;
    const i128 schritte = g.sa > 0 ? a - g.a0 : g.a0 - a;
    if (schritte < 0 || static_cast<u128>(schritte) > g.da) return false;
    return b == nebenBei(g, standNach(g, static_cast<u128>(schritte)).k);
}

void Linie::Zeichnen(Matrix& m) const {
    const Gang g = gangVon(*this);
    const i128 grenze = g.xHaupt ? Breite : Hoehe;
    // The major coordinates of the line that lie on the board, walked from the start's side.
    const i128 von = std::max<i128>(std::min(g.a0, g.a1), 0);
    const i128 bis = std::min<i128>(std::max(g.a0, g.a1), grenze - 1);
    if (von > bis) return;
    const i128 erstes = g.sa > 0 ? von : bis;
    u128 i = static_cast<u128>(g.sa > 0 ? erstes - g.a0 : g.a0 - erstes);
    Stand s = standNach(g, i);
    const u128 schritt = 2 * g.db, voll = 2 * g.da;
    for (i128 a = erstes, n = bis - von; n >= 0; --n, a += g.sa, ++i) {
        const i128 b = nebenBei(g, s.k);
        const i128 x = g.xHaupt ? a : b, y = g.xHaupt ? b : a;
        m.setzePunkt(ganz::saettige(x), ganz::saettige(y));
        s.e += schritt;
        if (s.e >= voll) {
            s.e -= voll;
            ++s.k;
        }
    }
}

bool Linie::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    rahmen = aufsBrett(X, Y, X2, Y2);
    return true;
}

std::string Linie::String() const { return beschrifte("Linie: ", {X, Y, X2, Y2}); }

std::shared_ptr<Linie> NewLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return std::make_shared<Linie>(x1, y1, x2, y2);
}

} // namespace wirkpult
