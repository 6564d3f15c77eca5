/*
 * Turns the corner placement into a centre and leaves drawing and bounding box to kreisweg.
 */
#include "VollerKreis.hpp"

#include "Formauskunft.hpp"
#include "Ganzzahl.hpp"
#include "Kreisweg.hpp"

namespace wirkpult {

void VollerKreis::Zeichnen(Matrix& m) const {
    // Widened first, so that X + r cannot overflow 64 bits; corner 10 with radius 5 gives centre
    // 15.
    const ganz::i128 r = Radius;
    kreisweg::scheibe(m, X + r, Y + r, Radius);
}

bool VollerKreis::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    const ganz::i128 r = Radius;
    rahmen = kreisweg::rahmen(X + r, Y + r, Radius);
    return true;
}

std::string VollerKreis::String() const { return beschrifte("VollerKreis: ", {X, Y, Radius}); }

std::shared_ptr<VollerKreis> NewVollerKreis(std::int64_t x, std::int64_t y, std::int64_t radius) {
    return std::make_shared<VollerKreis>(x, y, radius);
}

} // namespace wirkpult
