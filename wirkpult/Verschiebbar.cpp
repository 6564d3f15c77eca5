/*
 * Builds the text form of a draggable entry from its name, its shape and its receiver. Each
 * TextformVon overload finds the object's type at run time and falls back to a fixed word, which
 * also covers a null pointer, since dynamic_cast turns null into null.
 */
#include "Verschiebbar.hpp"

#include "Kreis.hpp"
#include "Mittelkreis.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"
#include "VollerKreis.hpp"
#include "VollesRechteck.hpp"

namespace wirkpult {

std::string TextformVon(const Geo* g) {
    // A filled shape is also its outline's type, so it is asked for first.
    if (auto k = dynamic_cast<const VollerKreis*>(g)) return k->String();
    if (auto k = dynamic_cast<const Kreis*>(g)) return k->String();
    if (auto k = dynamic_cast<const VollerMittelkreis*>(g)) return k->String();
    if (auto k = dynamic_cast<const Mittelkreis*>(g)) return k->String();
    if (auto r = dynamic_cast<const VollesRechteck*>(g)) return r->String();
    if (auto r = dynamic_cast<const Rechteck*>(g)) return r->String();
    if (auto t = dynamic_cast<const Text*>(g)) return t->String();
    // Reached only by shapes that match no type above, so a class derived from both Rechteck and
    // Textform still gets the rectangle's text.
    if (auto e = dynamic_cast<const Textform*>(g)) return e->String();
    return "Geo";
}

std::string TextformVon(const MausInterface* m) {
    if (auto e = dynamic_cast<const Textform*>(m)) return e->String();
    return "MausInterface";
}

std::string Verschiebbar::String() const {
    return "Verschiebbar: " + Name + " " + TextformVon(Objekt.get()) + " " + TextformVon(Empfaenger.get());
}

} // namespace wirkpult
