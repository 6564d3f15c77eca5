// A Geo's own answers where its type gives none (a learner's shape), and the cut to the board
// that the shapes' boxes share.
#include "Formauskunft.hpp"

#include <algorithm>
#include <utility>

#include "Textform.hpp"

namespace wirkpult {

bool Geo::eigenerRahmen(Bereich&) const { return false; }

std::string Geo::eigeneTextform() const {
    if (auto e = dynamic_cast<const Textform*>(this)) return e->String();
    return "Geo";
}

Bereich aufsBrett(ganz::i128 x0, ganz::i128 y0, ganz::i128 x1, ganz::i128 y1) noexcept {
    using ganz::i128;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max<i128>(x0, 0);
    y0 = std::max<i128>(y0, 0);
    x1 = std::min<i128>(x1, Breite - 1);
    y1 = std::min<i128>(y1, Hoehe - 1);
    if (x0 > x1 || y0 > y1) return {};
    return {static_cast<std::int64_t>(x0), static_cast<std::int64_t>(y0), static_cast<std::int64_t>(x1),
            static_cast<std::int64_t>(y1)};
}

} // namespace wirkpult
