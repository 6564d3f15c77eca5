// A draggable entry of the surface: a shape, a name, and the receiver that decides about it.
#pragma once

#include <memory>
#include <string>

#include "Hoerer.hpp"
#include "Matrix.hpp"
#include "Textform.hpp"

namespace wirkpult {

struct Verschiebbar {
    std::shared_ptr<Geo> Objekt;
    std::string Name;
    std::shared_ptr<MausInterface> Empfaenger;

    // "Verschiebbar: Name <object's text form> <receiver's text form>"
    std::string String() const;
};

// The text form of a shape, as its type gives it: that of each of the library's shapes but
// the point (and of a type derived from one of them), or its own Textform; "Geo" for one
// without either, a point and no shape at all among them.
std::string TextformVon(const Geo* g);
// The text form of a receiver: its own Textform, else "MausInterface".
std::string TextformVon(const MausInterface* m);

} // namespace wirkpult
