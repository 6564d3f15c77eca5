// A circle outline, drawn by the midpoint walk.
#pragma once

#include <string>

#include "Punkt.hpp"

namespace wirkpult {

// Punkt is the top-left corner of the bounding square; the centre is (X + Radius, Y + Radius).
struct Kreis : Punkt {
    std::int64_t Radius = 0;

    Kreis() = default;
    Kreis(std::int64_t x, std::int64_t y, std::int64_t radius) : Punkt(x, y), Radius(radius) {}

    // The closed disc around the centre; only Radius squared enters, so a negative radius
    // still hits a disc.
    bool IstEnthalten(std::int64_t x1, std::int64_t y1) const override;
    // The midpoint walk over one eighth, mirrored eight ways. A negative radius draws nothing.
    // Arithmetic is exact (128-bit), so a centre beyond the 64-bit range is where the
    // mathematics puts it; the cost is bounded by the board, not by the radius.
    void Zeichnen(Matrix& m) const override;
    // The eight mirrored cells of one step of the walk.
    static void setSymetricPixelCirle(std::int64_t x, std::int64_t y, std::int64_t x0, std::int64_t y0,
                                      Matrix& matrix) noexcept;
    // "Kreis: X Y Radius"
    std::string String() const;

private:
    // The library's questions (see Geo).
    bool eigenerRahmen(Bereich& rahmen) const override;
    std::string eigeneTextform() const override { return String(); }
};

std::shared_ptr<Kreis> NewKreis(std::int64_t x, std::int64_t y, std::int64_t radius);

} // namespace wirkpult
