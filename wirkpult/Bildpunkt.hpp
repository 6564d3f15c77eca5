// The render rule: which colour a device pixel of the board picture has, from the cells and
// the zoom. The surface's per-pixel callback and the bulk computation of the picture
// (Bildrechnung) both follow it.
#pragma once

#include <cstdint>

#include "Ganzzahl.hpp"
#include "Matrix.hpp"

namespace wirkpult {

inline constexpr std::uint16_t Schwarz = 0;
inline constexpr std::uint16_t Weiss = 65535;

// The board cell that a pixel or pointer coordinate shows at a zoom: the quotient in single
// precision, truncated toward zero (saturating, so any zoom value is safe).
inline std::int64_t zelleBei(float koordinate, float zoom) noexcept { return ganz::kappe(koordinate / zoom); }

// The colour of a pixel whose cell is (x, y): set cells black, the frame (cell rows 0 and 499,
// columns 0 and 399, each line running on across the whole raster) black, the rest white.
inline std::uint16_t farbeDerZelle(const Matrix& m, std::int64_t x, std::int64_t y) noexcept {
    if (static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(Breite) &&
        static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(Hoehe) &&
        m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)])
        return Schwarz;
    if (y == Hoehe - 1 || y == 0 || x == Breite - 1 || x == 0) return Schwarz;
    return Weiss;
}

// The render rule for device pixel (xx, yy) at a zoom.
inline std::uint16_t bildpunkt(const Matrix& m, float zoom, std::int64_t xx, std::int64_t yy) noexcept {
    return farbeDerZelle(m, zelleBei(static_cast<float>(xx), zoom), zelleBei(static_cast<float>(yy), zoom));
}

} // namespace wirkpult
