// Builds a board object with its window inside a running QApplication; the start-up and the
// window tests share it.
#pragma once

#include <QWidget>

#include <memory>

#include "wirkpult/Ereignisfaden.hpp"
#include "wirkpult/Wirkpult.hpp"

#include "Brettansicht.hpp"
#include "Eingabe.hpp"
#include "Fenster.hpp"
#include "Schild.hpp"
#include "Tor.hpp"
#include "Zoomfeld.hpp"

namespace wirkpult {

struct Aufbau {
    Wirkpult* wp = nullptr;        // new; the caller decides its end
    Fenster* fenster = nullptr;    // top-level, not shown yet; deleting it closes the gate
    Brettansicht* brett = nullptr; // the board widget
    Zoomfeld* feld = nullptr;
    Schild* zeit = nullptr;       // LabelTime
    Schild* text = nullptr;       // LabelText
    Schild* zoomSchild = nullptr; // "Zoom:"
    QWidget* leiste = nullptr;    // the bottom bar
    std::shared_ptr<Tor> tor;
    std::shared_ptr<Ereignisfaden> faden;
    std::shared_ptr<Eingang> eingang;   // the board's way in; GUI thread only
    std::shared_ptr<Tastatur> tastatur; // the window's keys
};

// Call on the GUI thread of a running QApplication. The window is sized but not shown.
Aufbau baueWirkpult();

} // namespace wirkpult
