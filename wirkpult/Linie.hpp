// A straight line between two cells, drawn by Bresenham's midpoint walk.
#pragma once

#include <memory>
#include <string>

#include "Punkt.hpp"
#include "Textform.hpp"

namespace wirkpult {

// Punkt is the start, (X2, Y2) the end; both ends are drawn. The walk steps along the longer
// axis one cell at a time and sets, in each column (or row), the cell nearest the exact line;
// where the line passes exactly midway between two cells, the one nearer the start. The cells
// are computed in closed form with exact arithmetic, so a line between any two 64-bit points
// is where the mathematics puts it and costs at most one step per board column or row.
struct Linie : Punkt, Textform {
    std::int64_t X2 = 0;
    std::int64_t Y2 = 0;

    Linie() = default;
    Linie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) : Punkt(x1, y1), X2(x2), Y2(y2) {}

    // SetX, SetY and Verschieben move the whole line: the end moves by as much as the start.
    // Each end wraps around the 64-bit range on its own, as a point does.
    void SetX(std::int64_t x) override;
    void SetY(std::int64_t y) override;
    void Verschieben(std::int64_t x, std::int64_t y) override;
    // True exactly on the cells the walk sets, on the board or off it.
    bool IstEnthalten(std::int64_t x, std::int64_t y) const override;
    void Zeichnen(Matrix& m) const override;
    // "Linie: X Y X2 Y2"
    std::string String() const override;

private:
    // The library's questions (see Geo).
    bool eigenerRahmen(Bereich& rahmen) const override;
    // Its Textform's, so that a type derived from it may give its own words.
    std::string eigeneTextform() const override { return String(); }
};

std::shared_ptr<Linie> NewLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

} // namespace wirkpult
