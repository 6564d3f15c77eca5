// A byte string written onto the board in the built-in 6 x 8 font.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Punkt.hpp"

namespace wirkpult {

// One glyph: six column masks, leftmost first; bit k is glyph row k, row 0 at the top.
using Glyphe = std::array<std::uint8_t, 6>;

// The 96 glyphs of bytes 32 to 127; glyph i belongs to byte 32 + i.
extern const std::array<Glyphe, 96> font;

// Punkt is the left end of the baseline: glyphs stand in the eight rows above row Y.
struct Text : Punkt {
    std::string Text; // the bytes, one character cell each

    // The hit area: rows Y to Y + 8 (below the glyphs) and columns X to X + width, where
    // width counts 7 per byte with a glyph and 2 per byte without one.
    bool IstEnthalten(std::int64_t x1, std::int64_t y1) const override;
    // Bytes without a glyph are drawn as a blank and advance 7 columns like any other.
    void Zeichnen(Matrix& m) const override;
    // "Text: X Y " followed by the text itself
    std::string String() const;

private:
    // The library's questions (see Geo).
    bool eigenerRahmen(Bereich& rahmen) const override;
    std::string eigeneTextform() const override { return String(); }
};

std::shared_ptr<Text> NewText(std::int64_t x, std::int64_t y, std::string s);

} // namespace wirkpult
