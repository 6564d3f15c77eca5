// A single cell, and the position part of every other shape.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "Matrix.hpp"

namespace wirkpult {

struct Punkt : Geo {
    std::int64_t X = 0;
    std::int64_t Y = 0;

    Punkt() = default;
    Punkt(std::int64_t x, std::int64_t y) : X(x), Y(y) {}

    std::int64_t GetX() const override { return X; }
    std::int64_t GetY() const override { return Y; }
    bool IstEnthalten(std::int64_t x, std::int64_t y) const override { return x == X && y == Y; }
    void SetX(std::int64_t x) override { X = x; }
    void SetY(std::int64_t y) override { Y = y; }
    // Adds (x, y) to the position; a sum past the 64-bit range wraps around.
    void Verschieben(std::int64_t x, std::int64_t y) override;
    void Zeichnen(Matrix& m) const override { m.setzePunkt(X, Y); }
};

// A shape's text form: its caption, then the numbers in decimal ("-" for negatives), parted
// by single blanks: beschrifte("Kreis: ", {10, 20, 30}) is "Kreis: 10 20 30".
std::string beschrifte(std::string_view titel, std::initializer_list<std::int64_t> zahlen);

} // namespace wirkpult
