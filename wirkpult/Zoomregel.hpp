// The zoom field's rules: what text is a zoom, its bounds, and how a zoom is shown.
#pragma once

#include <optional>
#include <string>

namespace wirkpult {

inline constexpr float ZoomSchritt = 0.1f;

// The value a zoom text asks for at the current zoom: "plus" / "minus" step by 0.1 in single
// precision; otherwise the whole text must be one number (decimal with optional sign, point
// and exponent, or a hexadecimal float), no blanks, no comma, finite. Nothing for any other text.
std::optional<double> zoomWert(const std::string& s, float aktuell);

// Whether a zoom value lies within 0.1 <= i < 30 (compared in double precision).
bool zoomErlaubt(double i);

// The zoom shown in the field: "%.1f" of the exact float value, ties to even.
std::string zoomText(float z);

} // namespace wirkpult
