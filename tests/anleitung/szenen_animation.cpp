// The guide's picture of examples/animation.cpp: the ball after three seconds on the bench's
// clock, one bounce off the right edge behind it.
#include "Szene.hpp"

std::vector<anleitung::Szene> anleitung::szenen() {
    return {
        {.name = "animation-lauf",
         .spiele = [](wirkpult::Pruefstand& stand) { stand.Uhr(3000); },
         .leiste = "1 mal abgeprallt in 3 s"},
    };
}
