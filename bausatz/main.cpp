// Mein Programm mit wirkpult.
//
// Bauen und starten: in der Konsole, die start.bat oeffnet, in diesem Ordner
//     bau
// Das uebersetzt main.cpp, zeigt die Meldungen des Compilers und startet das Programm, wenn
// es sich uebersetzen liess; das Fenster bleibt offen, bis du es schliesst.
#include <wirkpult/Wirkpult.hpp>
using namespace wirkpult;

void lauf(Wirkpult* wp) {
    wp->NeuerText(10, 20, "Hallo!");
    auto ball = wp->NeuerKreis(10, 40, 8);
    for (int i = 0; i < 150; ++i, wp->Pause(20)) wp->VerschiebeObjektNach(ball, 10 + 2 * i, 40);
    wp->TextZeigen("Fertig");
}

WIRKPULT_START(lauf);
