// The guide's picture of examples/formen.cpp: two strokes painted and a hit on the target.
#include "Szene.hpp"

std::vector<anleitung::Szene> anleitung::szenen() {
    return {
        {.name = "formen-gemalt",
         .spiele =
             [](wirkpult::Pruefstand& stand) {
                 // A wave along the bottom, then a zigzag on the right, with the button held.
                 stand.MausDruecken(40, 420);
                 for (int i = 1; i <= 16; ++i) stand.MausBewegen(40 + 20 * i, i % 2 ? 400 : 440);
                 stand.MausLoslassen(360, 440);
                 stand.Ziehen(330, 60, 370, 180);
                 stand.Tippen(200, 260); // the middle of the target
             },
         .leiste = "Wirkpult"},
    };
}
