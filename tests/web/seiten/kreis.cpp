// A circle placed with the mouse: the routine waits in NeuerKreisInteraktiv, then says in the
// text label what it got.
#include <wirkpult/Wirkpult.hpp>

using namespace wirkpult;

void lauf(Wirkpult* wp) {
    wp->TextZeigen("Zieh einen Kreis auf");
    auto k = wp->NeuerKreisInteraktiv();
    wp->TextZeigen(k ? k->String() : "kein Kreis");
}

WIRKPULT_START(lauf);
