// The library's questions to a shape, which each shape answers in its own code (Geo's private
// virtual functions): the part of the board its cells lie in, and its text form. Only the
// library asks, through this class; a learner's code cannot call them by accident. So a new
// shape touches no file but its own.
#pragma once

#include <optional>
#include <string>
#include <typeinfo>

#include "Bereich.hpp"
#include "Ganzzahl.hpp"
#include "Matrix.hpp"

namespace wirkpult {

class Formauskunft {
public:
    // The part of the board that holds every cell g draws; none when g cannot tell (a
    // learner's Geo, or a type derived from one of ours, which may draw in its own way): then
    // only its drawing tells (rahmenDer).
    static std::optional<Bereich> rahmen(const Geo& g) {
        Bereich b;
        if (!g.eigenerRahmen(b)) return std::nullopt;
        return b;
    }
    // The text form of g as a draggable entry's shape.
    static std::string textform(const Geo& g) { return g.eigeneTextform(); }
};

// For a shape's answer about its box: whether form is of exactly the class T whose answer is
// running, not of a type derived from it (which may draw in its own way and so gets no box
// from T). Told apart by the address of the type's record, which is one per type in a
// program linked with this library (comparing the records themselves may compare names); a
// type with a second record somewhere is only taken for a learner's own, drawn aside.
template <class T>
bool nurSelbst(const T& form) noexcept {
    return &typeid(form) == &typeid(T);
}

// The exact rectangle [x0, x1] x [y0, y1] (its corners in either order), whatever its size,
// cut to the board.
Bereich aufsBrett(ganz::i128 x0, ganz::i128 y0, ganz::i128 x1, ganz::i128 y1) noexcept;

} // namespace wirkpult
