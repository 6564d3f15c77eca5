// The guide's pictures of examples/bild.cpp: the sun dragged out and a caption typed, and a
// teacher's comparison that fails, with the door expected elsewhere.
#include <string>

#include "Szene.hpp"
#include "wirkpult/Linie.hpp"
#include "wirkpult/Matrix.hpp"
#include "wirkpult/Rechteck.hpp"

namespace {

using wirkpult::Pruefstand;

// Letters as typed: capitals with Shift held.
void tippe(Pruefstand& stand, const std::string& text) {
    for (const char c : text) {
        if (c == ' ') {
            stand.Taste("Space");
        } else if (c >= 'A' && c <= 'Z') {
            stand.TasteHalten("LeftShift");
            stand.Taste(std::string(1, c));
            stand.TasteLoslassen("LeftShift");
        } else {
            stand.Taste(std::string(1, static_cast<char>(c - 'a' + 'A')));
        }
    }
}

// The cells of m from (x0, y0) to (x1, y1) as AlsText writes them.
std::string alsText(const wirkpult::Matrix& m, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    std::string s;
    for (std::int64_t y = y0; y <= y1; ++y) {
        for (std::int64_t x = x0; x <= x1; ++x)
            s += m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] ? '#' : '.';
        s += '\n';
    }
    return s;
}

} // namespace

std::vector<anleitung::Szene> anleitung::szenen() {
    return {
        {.name = "bild-sonne",
         .spiele =
             [](Pruefstand& stand) {
                 stand.Ziehen(330, 110, 360, 110); // the centre, then out to the radius
                 stand.Tippen(40, 120);            // the start of the caption's baseline
                 tippe(stand, "Haus mit Sonne");
                 stand.Taste("Return");
             },
         .leiste = "Fertig: Haus mit Sonne"},
        {.name = "vergleich-haus",
         .spiele =
             [](Pruefstand& stand) {
                 // The house as the task had it, with a window beside the door.
                 wirkpult::Matrix haus = wirkpult::basis;
                 wirkpult::NewRechteck(220, 360, 140, 120)->Zeichnen(haus);
                 wirkpult::NewLinie(220, 360, 290, 290)->Zeichnen(haus);
                 wirkpult::NewLinie(290, 290, 360, 360)->Zeichnen(haus);
                 wirkpult::NewRechteck(275, 420, 30, 60)->Zeichnen(haus);
                 wirkpult::NewRechteck(240, 380, 20, 20)->Zeichnen(haus);
                 stand.Vergleiche(215, 285, alsText(haus, 215, 285, 365, 485), "haus");
             },
         .vergleich = true,
         .leiste = "Sonne: Mitte druecken, ziehen, loslassen"},
    };
}
