// The guide's picture of examples/zweispieler.cpp: W and Down held together for 400 ms.
#include "Szene.hpp"

std::vector<anleitung::Szene> anleitung::szenen() {
    return {
        {.name = "zweispieler-gehalten",
         .spiele =
             [](wirkpult::Pruefstand& stand) {
                 stand.TasteHalten("W");
                 stand.TasteHalten("Down");
                 stand.Uhr(400);
             },
         .leiste = "0 : 0"},
    };
}
