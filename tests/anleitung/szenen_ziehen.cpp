// The guide's pictures of examples/ziehen.cpp: the first window, and the box dragged away.
#include "Szene.hpp"

std::vector<anleitung::Szene> anleitung::szenen() {
    return {
        {.name = "ziehen-start", .spiele = [](wirkpult::Pruefstand& stand) { stand.Warte(); }, .leiste = "Wirkpult"},
        {.name = "ziehen-gezogen",
         .spiele =
             [](wirkpult::Pruefstand& stand) {
                 stand.Ziehen(60, 80, 230, 380);   // the box, by a cell inside it
                 stand.Ziehen(200, 190, 300, 190); // the ring, by the leftmost cell of its outline
             },
         .leiste = "Ring liegt bei 300 150"},
    };
}
