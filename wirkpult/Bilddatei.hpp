// Kept only for Pruefstand.cpp, which still includes it: the image file's parts now have a
// header each. Include those instead; this one goes once nothing includes it.
#pragma once

#include "Brettbild.hpp"      // speichereZellen
#include "Dateischreiber.hpp" // schreibeGanz, alsPfad, alsText
#include "Pngschreiber.hpp"   // pngGrau, Packung
