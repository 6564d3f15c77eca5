// The bench's comparisons: the board, or a part of it, held against the cells it should hold;
// on a difference a picture of both and a German message (Pruefstand.hpp: "Comparing").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Matrix.hpp"

namespace wirkpult::bank {

// What a part of the board should hold: breite x hoehe cells from (x, y), row by row.
struct Soll {
    ganz::i128 x = 0, y = 0;
    std::int64_t breite = 0, hoehe = 0;
    std::vector<bool> zellen;
    bool bei(std::int64_t i, std::int64_t j) const { return zellen[static_cast<std::size_t>(j * breite + i)]; }
};

// The whole board as erwartet has it.
Soll sollAusMatrix(const Matrix& erwartet);
// The expected cells of an AlsText-style text from (x, y): one line per row, '#' set, '.'
// clear, the last line with or without its '\n'. Anything else is the test's mistake:
// std::invalid_argument with a German message naming the comparison.
Soll sollAusText(std::int64_t x, std::int64_t y, const std::string& text, const std::string& name);

// The board ist against what it should hold; on a difference the picture and the message,
// and false. alsText: the expected cells came as text (the message then names its line).
bool vergleicheMit(const Matrix& ist, const Soll& soll, const std::string& name, bool alsText);

} // namespace wirkpult::bank
