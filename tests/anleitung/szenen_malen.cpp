// The guide's picture of examples/malen.cpp: three lines dragged one after another.
#include "Szene.hpp"

std::vector<anleitung::Szene> anleitung::szenen() {
    return {
        {.name = "malen-linien",
         .spiele =
             [](wirkpult::Pruefstand& stand) {
                 stand.Ziehen(100, 150, 300, 150);
                 stand.Ziehen(300, 150, 200, 320);
                 stand.Ziehen(200, 320, 100, 150);
             },
         .leiste = "Linie 4 ziehen, C wischt"},
    };
}
