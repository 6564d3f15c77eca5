#include "Kreis.hpp"

#include "Formauskunft.hpp"
#include "Ganzzahl.hpp"
#include "Kreisweg.hpp"

// The walk and its arithmetic live in Kreisweg.cpp, shared with the other circle shapes; a
// Kreis hands it the centre (X + Radius, Y + Radius), taken exactly.

namespace wirkpult {

namespace {

using ganz::i128;

i128 mitte(std::int64_t ecke, std::int64_t radius) noexcept { return static_cast<i128>(ecke) + radius; }

} // namespace

bool Kreis::IstEnthalten(std::int64_t x1, std::int64_t y1) const {
    return kreisweg::imKreis(mitte(X, Radius), mitte(Y, Radius), Radius, x1, y1);
}

void Kreis::setSymetricPixelCirle(std::int64_t x, std::int64_t y, std::int64_t x0, std::int64_t y0,
                                  Matrix& matrix) noexcept {
    kreisweg::achtfach<i128>(x, y, x0, y0, [&matrix](i128 a, i128 b) { kreisweg::setze(matrix, a, b); });
}

void Kreis::Zeichnen(Matrix& m) const { kreisweg::umriss(m, mitte(X, Radius), mitte(Y, Radius), Radius); }

bool Kreis::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    rahmen = kreisweg::rahmen(mitte(X, Radius), mitte(Y, Radius), Radius);
    return true;
}

std::string Kreis::String() const { return beschrifte("Kreis: ", {X, Y, Radius}); }

std::shared_ptr<Kreis> NewKreis(std::int64_t x, std::int64_t y, std::int64_t radius) {
    return std::make_shared<Kreis>(x, y, radius);
}

} // namespace wirkpult
