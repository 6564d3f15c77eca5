// A filled circle, placed like a Kreis by the corner of its bounding square.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Kreis.hpp"

namespace wirkpult {

// The Kreis's outline and every cell inside it: in each board row, every cell from the leftmost
// to the rightmost outline cell of that row. The hit test is the Kreis's disc.
struct VollerKreis : Kreis {
    using Kreis::Kreis;

    // A negative radius draws nothing, as it has no outline. Exact for every radius and corner;
    // the cost is bounded by the board, not by the radius.
    void Zeichnen(Matrix& m) const override;
    // "VollerKreis: X Y Radius"
    std::string String() const;

private:
    // The library's questions (see Geo). The Kreis's box: the disc lies within its outline's.
    bool eigenerRahmen(Bereich& rahmen) const override;
    std::string eigeneTextform() const override { return String(); }
};

std::shared_ptr<VollerKreis> NewVollerKreis(std::int64_t x, std::int64_t y, std::int64_t radius);

} // namespace wirkpult
