/*
 * Joins an entry's name with the text forms of its shape and receiver.
 */
#include "Verschiebbar.hpp"

#include "Formauskunft.hpp"

namespace wirkpult {

std::string TextformVon(const Geo* g) { return g ? Formauskunft::textform(*g) : "Geo"; }

std::string TextformVon(const MausInterface* m) {
    // A null m casts to null and so also gives "MausInterface".
    if (auto e = dynamic_cast<const Textform*>(m)) return e->String();
    return "MausInterface";
}

std::string Verschiebbar::String() const {
    return "Verschiebbar: " + Name + " " + TextformVon(Objekt.get()) + " " + TextformVon(Empfaenger.get());
}

} // namespace wirkpult
