// The guide's pictures of examples/zeichnen.cpp: a square spiral drawn with the left button held,
// the pointer moved five cells at a time; and two strokes with two brush sizes, the brush grown
// by the wheel between them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "Szene.hpp"

namespace {

// A stroke with the left button along the corners given, the pointer moved about five cells at
// a time along each side, as a hand draws.
void strich(wirkpult::Pruefstand& stand, std::initializer_list<std::pair<std::int64_t, std::int64_t>> ecken) {
    auto [x, y] = *ecken.begin();
    stand.MausDruecken(x, y);
    for (auto [zx, zy] : ecken) {
        const std::int64_t schritte = std::max<std::int64_t>(1, std::max(std::abs(zx - x), std::abs(zy - y)) / 5);
        for (std::int64_t i = 1; i <= schritte; ++i)
            stand.MausBewegen(x + (zx - x) * i / schritte, y + (zy - y) * i / schritte);
        x = zx;
        y = zy;
    }
    stand.MausLoslassen(x, y);
}

} // namespace

std::vector<anleitung::Szene> anleitung::szenen() {
    return {
        {.name = "zeichnen-spur",
         .spiele =
             [](wirkpult::Pruefstand& stand) {
                 std::int64_t x = 200, y = 260;
                 stand.MausDruecken(x, y);
                 const std::int64_t richtung[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
                 for (int seite = 0; seite < 30; ++seite)
                     for (int schritt = 0; schritt < 2 * (seite / 2 + 1); ++schritt) {
                         x += 5 * richtung[seite % 4][0];
                         y += 5 * richtung[seite % 4][1];
                         stand.MausBewegen(x, y);
                     }
                 stand.MausLoslassen(x, y);
             },
         .leiste = "x 280  y 340"},
        {.name = "zeichnen-pinsel",
         .spiele =
             [](wirkpult::Pruefstand& stand) {
                 stand.Rad(1, 60, 420); // the routine took the wheel: the brush grows, the zoom stays
                 strich(stand, {{60, 420}, {340, 420}});
                 stand.Rad(4, 60, 150);
                 strich(stand, {{60, 150}, {130, 350}, {200, 200}, {270, 350}, {340, 150}});
             },
         .leiste = "x 340  y 150  Pinsel 5"},
    };
}
