#include "Punkt.hpp"

#include "Formauskunft.hpp"
#include "Ganzzahl.hpp"

namespace wirkpult {

void Punkt::Verschieben(std::int64_t x, std::int64_t y) {
    // Not through SetX and SetY: a shape built on Punkt may move more than its position there.
    schreibe(X, ganz::plusWrap(X, x));
    schreibe(Y, ganz::plusWrap(Y, y));
}

bool Punkt::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    rahmen = aufsBrett(X, Y, X, Y);
    return true;
}

std::string beschrifte(std::string_view titel, std::initializer_list<std::int64_t> zahlen) {
    std::string t(titel);
    const char* zwischen = "";
    for (std::int64_t z : zahlen) {
        t += zwischen;
        t += std::to_string(z);
        zwischen = " ";
    }
    return t;
}

} // namespace wirkpult
