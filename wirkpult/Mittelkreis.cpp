/*
 * Circles given by their centre: drawing, hit test and box pass X, Y and Radius unchanged to the
 * kreisweg functions, so no corner is computed here that could overflow.
 */
#include "Mittelkreis.hpp"

#include "Formauskunft.hpp"
#include "Kreisweg.hpp"

namespace wirkpult {

// VollerMittelkreis inherits this test, so a change here alters both shapes.
bool Mittelkreis::IstEnthalten(std::int64_t x1, std::int64_t y1) const {
    return kreisweg::imKreis(X, Y, Radius, x1, y1);
}

void Mittelkreis::Zeichnen(Matrix& m) const { kreisweg::umriss(m, X, Y, Radius); }

bool Mittelkreis::eigenerRahmen(Bereich& rahmen) const {
    // On false, rahmen stays untouched and the extent counts as unknown without drawing.
    if (!nurSelbst(*this)) return false;
    rahmen = kreisweg::rahmen(X, Y, Radius);
    return true;
}

std::string Mittelkreis::String() const { return beschrifte("Mittelkreis: ", {X, Y, Radius}); }

void VollerMittelkreis::Zeichnen(Matrix& m) const { kreisweg::scheibe(m, X, Y, Radius); }

bool VollerMittelkreis::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    rahmen = kreisweg::rahmen(X, Y, Radius);
    return true;
}

// Not virtual: through a Mittelkreis reference the base's String answers, while the virtual
// eigeneTextform still reaches this one.
std::string VollerMittelkreis::String() const { return beschrifte("VollerMittelkreis: ", {X, Y, Radius}); }

std::shared_ptr<Mittelkreis> NewMittelkreis(std::int64_t x, std::int64_t y, std::int64_t radius) {
    return std::make_shared<Mittelkreis>(x, y, radius);
}

std::shared_ptr<VollerMittelkreis> NewVollerMittelkreis(std::int64_t x, std::int64_t y, std::int64_t radius) {
    return std::make_shared<VollerMittelkreis>(x, y, radius);
}

} // namespace wirkpult
