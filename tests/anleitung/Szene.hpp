// The guide's pictures (docs/Anleitung.md, docs/bilder): a scene runs an example's routine on
// the bench and does what a user would, and the board it leaves is the picture (with the text
// the bar shows, which the guide quotes beside it). Each example's
// file has a routine named lauf, so each gets a program of its own: its source built in with
// WIRKPULT_OHNE_MAIN, its scenes (szenen_<example>.cpp) and the shared main (bilder.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wirkpult/Pruefstand.hpp"

namespace anleitung {

struct Szene {
    std::string name; // the picture: <name>.png
    std::function<void(wirkpult::Pruefstand&)> spiele;
    // The picture is the bench's own of a comparison that fails (Vergleiche writes
    // vergleich-<x>.png, so the name starts with "vergleich-"), not the board.
    bool vergleich = false;
    // What the bottom bar's text label then shows, as the guide quotes it ("": not checked).
    std::string leiste;
};

// The scenes of the example this program is built with.
std::vector<Szene> szenen();

} // namespace anleitung
