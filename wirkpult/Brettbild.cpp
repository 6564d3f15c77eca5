/*
 * Renders the cell matrix at zoom 1 into an 8-bit grey buffer, encodes that as PNG and leaves the
 * file itself to schreibeGanz, whose result it returns.
 */
#include "Brettbild.hpp"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "Bildpunkt.hpp"
#include "Dateischreiber.hpp"
#include "Pngschreiber.hpp"

namespace wirkpult::bilddatei {

bool speichereZellen(const Matrix& zellen, const std::string& pfad) {
    try {
        std::vector<std::uint8_t> punkte(static_cast<std::size_t>(Breite * Hoehe));
        // Rows follow one another: at width 400, x 3 and y 2 give index 803; the shift turns
        // 0x12FF into 0x12.
        for (std::int64_t y = 0; y < Hoehe; ++y)
            for (std::int64_t x = 0; x < Breite; ++x)
                punkte[static_cast<std::size_t>(y * Breite + x)] = static_cast<std::uint8_t>(
                    bildpunkt(zellen, 1.0f, x, y) >> 8);
        return schreibeGanz(pfad, pngGrau(static_cast<std::uint32_t>(Breite), static_cast<std::uint32_t>(Hoehe), punkte,
                                          Packung::gepackt));
    } catch (const std::bad_alloc&) {
        return false; // no memory for the picture
    }
}

} // namespace wirkpult::bilddatei
