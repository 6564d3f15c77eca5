// The guide's picture of examples/zeichnen.cpp: a square spiral drawn with the left button held,
// the pointer moved five cells at a time.
#include <cstdint>

#include "Szene.hpp"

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
    };
}
