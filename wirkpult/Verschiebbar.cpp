#include "Verschiebbar.hpp"

#include "Kreis.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"

namespace wirkpult {

std::string TextformVon(const Geo* g) {
    if (auto k = dynamic_cast<const Kreis*>(g)) return k->String();
    if (auto r = dynamic_cast<const Rechteck*>(g)) return r->String();
    if (auto t = dynamic_cast<const Text*>(g)) return t->String();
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
