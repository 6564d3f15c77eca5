// The board as a picture file: one pixel per cell, frame included, computed by the same rule as
// the picture at zoom 1, so neither the zoom nor the display's scale enters.
// Wirkpult::SpeichereBild and the bench's save are built on it.
#pragma once

#include <string>

namespace wirkpult {
struct Matrix;
}

namespace wirkpult::bilddatei {

// The board's cells as a PNG file of 400 x 500 pixels, written whole or not at all
// (schreibeGanz). False when it cannot be written (or there is no memory).
bool speichereZellen(const Matrix& zellen, const std::string& pfad);

} // namespace wirkpult::bilddatei
