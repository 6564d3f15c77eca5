// Placing a shape with the mouse: the rules of the gesture, fed by the surface with the board
// cells of taps and drag steps and with key names, one placing at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "wirkpult/Punkt.hpp"
#include "wirkpult/Text.hpp"

namespace wirkpult {

enum class Platzart { Punkt, Linie, Kreis, Rechteck, Text };

class Platzierung {
public:
    using Art = Platzart;

    explicit Platzierung(Art art);

    // A tap at cell (x, y). Point, line, circle, rectangle: the shape is placed there (a line
    // of one cell, a circle of radius 0, a rectangle 0 x 0). Text: the baseline starts there
    // and typing begins; a tap while typing moves the baseline.
    void Tipp(std::int64_t x, std::int64_t y);
    // A button went down at cell (x, y): before the gesture has begun, that is the anchor (the
    // line's start, the circle's centre, the rectangle's first corner).
    void Druck(std::int64_t x, std::int64_t y);
    // A drag step to cell (x, y). The first step of a placing fixes the anchor where no press
    // did: the line's start, the circle's centre, the rectangle's first corner; later steps move
    // the line's end, set the radius to the distance from the centre, rounded, or move the
    // opposite corner. A point and a text's baseline follow the pointer.
    void Zug(std::int64_t x, std::int64_t y);
    // The button released after a drag: the dragged shape is placed; a text goes on to typing.
    void ZugEnde();
    // A key while a text is being typed: letters, digits, "Space" and the one-character names
    // add a byte, "BackSpace" removes the last one, "Return" or "KP_Enter" ends the text.
    // Letters are small; "LeftShift" or "RightShift" makes the next one a capital, "CapsLock"
    // switches capitals on and off. Other keys are swallowed. Answers whether the key was
    // taken: only while typing.
    bool Taste(const std::string& name);

    bool Fertig() const { return phase_ == Phase::Fertig; }
    // The shape to show while placing, or none before the gesture has begun. A text being
    // typed shows a "_" where the next character goes.
    const Geo* Vorschau() const;
    // The shape being placed; complete once Fertig.
    std::shared_ptr<Punkt> Form() const { return form_; }

private:
    enum class Phase { Wartet, Zieht, Tippt, Fertig };

    void ziehe(std::int64_t x, std::int64_t y); // reshape from the anchor to (x, y)
    void zeigeText();

    Art art_;
    Phase phase_ = Phase::Wartet;
    std::int64_t ankerX_ = 0, ankerY_ = 0;
    bool gedrueckt_ = false; // the anchor comes from a press
    std::shared_ptr<Punkt> form_;
    wirkpult::Text vorschauText_; // the typed text with its cursor
    bool einmalGross_ = false, feststell_ = false;
};

// The byte a key name stands for in typed text, or none: "A" to "Z" as small or capital letters,
// "0" to "9", "Space", and the one-character names of punctuation keys as they are.
std::optional<char> zeichenVon(const std::string& name, bool gross);

} // namespace wirkpult
