#include "Rechteck.hpp"

#include <algorithm>

#include "Formauskunft.hpp"
#include "Ganzzahl.hpp"

// The far edges X + Breite and Y + Hoehe are taken exactly (128 bits), never wrapped: an edge
// beyond the 64-bit range is off the board. Each edge loop runs over its on-board part only, so
// a rectangle 10^18 wide costs a board row.

namespace wirkpult {

namespace {

using ganz::i128;

constexpr i128 spalten = Breite; // the board, not the rectangle's width
constexpr i128 zeilen = Hoehe;

inline void setze(Matrix& m, i128 x, i128 y) noexcept { m.setzePunkt(ganz::saettige(x), ganz::saettige(y)); }

} // namespace

bool Rechteck::IstEnthalten(std::int64_t x1, std::int64_t y1) const {
    return X <= x1 && x1 <= static_cast<i128>(X) + Breite && Y <= y1 && y1 <= static_cast<i128>(Y) + Hoehe;
}

void Rechteck::Zeichnen(Matrix& m) const {
    const i128 links = X, oben = Y;
    const i128 rechts = links + Breite, unten = oben + Hoehe;
    // Columns X to X + Breite of the top and bottom rows; none when Breite < 0.
    for (i128 i = std::max<i128>(links, 0), ende = std::min(rechts, spalten - 1); i <= ende; ++i) {
        setze(m, i, oben);
        setze(m, i, unten);
    }
    // Rows Y to Y + Hoehe of the left and right columns; none when Hoehe < 0.
    for (i128 j = std::max<i128>(oben, 0), ende = std::min(unten, zeilen - 1); j <= ende; ++j) {
        setze(m, links, j);
        setze(m, rechts, j);
    }
}

bool Rechteck::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    rahmen = aufsBrett(X, Y, i128{X} + Breite, i128{Y} + Hoehe);
    return true;
}

std::string Rechteck::String() const { return beschrifte("Rechteck: ", {X, Y, Breite, Hoehe}); }

std::shared_ptr<Rechteck> NewRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    return std::make_shared<Rechteck>(x, y, b, h);
}

} // namespace wirkpult
