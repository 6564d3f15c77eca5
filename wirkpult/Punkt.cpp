#include "Punkt.hpp"

#include "Ganzzahl.hpp"

namespace wirkpult {

void Punkt::Verschieben(std::int64_t x, std::int64_t y) {
    X = ganz::plusWrap(X, x);
    Y = ganz::plusWrap(Y, y);
}

} // namespace wirkpult
