// A picture of lines and text, built while drawing is off and shown at once; then the user
// drags out a sun and writes a caption.
#include <wirkpult/Wirkpult.hpp>

#include <string>

using namespace wirkpult;

void lauf(Wirkpult* wp) {
    wp->StoppeZeichnen();
    // A fan of lines from the bottom left corner.
    for (std::int64_t i = 0; i <= 12; ++i) wp->NeueLinie(10, 490, 10 + 15 * i, 330);
    // A house: walls, roof, door.
    wp->NeuesRechteck(220, 360, 140, 120);
    wp->NeueLinie(220, 360, 290, 290);
    wp->NeueLinie(290, 290, 360, 360);
    wp->NeuesRechteck(275, 420, 30, 60);
    // The title, centred by its drawn width.
    const std::string titel = "Mein Bild";
    wp->NeuerText((400 - wp->Textlaenge(titel)) / 2, 30, titel);
    wp->StarteZeichnen();

    wp->TextZeigen("Sonne: Mitte druecken, ziehen, loslassen");
    auto sonne = wp->NeuerKreisInteraktiv();
    wp->TextZeigen("Radius " + std::to_string(sonne->Radius) + ". Klick und schreib, Return endet");
    auto zeile = wp->NeuerTextInteraktiv();
    wp->TextZeigen("Fertig: " + zeile->Text);
}

WIRKPULT_START(lauf);
