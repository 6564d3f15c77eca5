#include "VollesRechteck.hpp"

#include <algorithm>

#include "Formauskunft.hpp"
#include "Ganzzahl.hpp"

namespace wirkpult {

void VollesRechteck::Zeichnen(Matrix& m) const {
    if (Breite < 0 || Hoehe < 0) {
        Rechteck::Zeichnen(m); // the area is empty; the outline may still have edges
        return;
    }
    // The block holds its outline. Its far edges are taken exactly, then clipped to the board,
    // so the loops only run over board cells.
    using ganz::i128;
    const i128 links = std::max<i128>(X, 0);
    const i128 rechts = std::min<i128>(static_cast<i128>(X) + Breite, wirkpult::Breite - 1);
    const i128 oben = std::max<i128>(Y, 0);
    const i128 unten = std::min<i128>(static_cast<i128>(Y) + Hoehe, wirkpult::Hoehe - 1);
    for (i128 x = links; x <= rechts; ++x)
        for (i128 y = oben; y <= unten; ++y) m.setzePunkt(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y));
}

bool VollesRechteck::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    using ganz::i128;
    rahmen = aufsBrett(X, Y, i128{X} + Breite, i128{Y} + Hoehe);
    return true;
}

std::string VollesRechteck::String() const { return beschrifte("VollesRechteck: ", {X, Y, Breite, Hoehe}); }

std::shared_ptr<VollesRechteck> NewVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    return std::make_shared<VollesRechteck>(x, y, b, h);
}

} // namespace wirkpult
