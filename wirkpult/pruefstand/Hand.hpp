// The bench's mouse and keyboard: a hand that puts the pointer on board cells and presses,
// releases and turns the wheel there, and the keys by name, all through the board's way in
// (Eingang) as the window feeds it; and the checks that refuse what the window never gives.
#pragma once

#include <cstdint>
#include <string>

#include "wirkpult/Eingang.hpp"
#include "wirkpult/Geste.hpp"
#include "wirkpult/pruefstand/Kern.hpp"

namespace wirkpult::bank {

// The bench's hand over board cells at the zoom of one call: the pointer goes to the middle of a
// cell, as the window's mouse would put it there, and presses, releases and turns the wheel
// where it is, all through the board's way in, as the window's board widget tells it.
class Hand {
public:
    explicit Hand(Teile& t);

    // To the middle of cell (x, y). amOrt: also when the pointer is there already, as a
    // movement within the cell; otherwise that is no movement, as in the window.
    void gehe(std::int64_t x, std::int64_t y, bool amOrt);
    // A button goes down or up on cell (x, y), where the pointer goes first.
    void druck(std::int64_t x, std::int64_t y, Geste::Knopf k);
    void los(std::int64_t x, std::int64_t y, Geste::Knopf k);
    // Notches of the wheel on cell (x, y): one wheel message a notch, beyond 1024 the last one
    // with all the rest.
    void rad(std::int64_t schritte, std::int64_t x, std::int64_t y);

private:
    Ort ort(std::int64_t x, std::int64_t y) const;

    Eingang& e_;
    float zoom_;
};

// The key a name stands for on the bench's keyboard: one key per name.
std::uint32_t tastenort(const std::string& name);

// A key name the window delivers, or std::invalid_argument with the nearest real names
// ('Pruefstand::Taste("Leertaste"): ...; gemeint ist wohl "Space"'); wer names the call.
void pruefeTaste(const char* wer, const std::string& name);
// The button of a name ("Links", "Rechts", "Mitte"), or std::invalid_argument.
Geste::Knopf knopfNamens(const char* wer, const std::string& knopf);
// What the window never gives, refused with std::logic_error: a press of a button that is
// down (sollUnten false), a release of one that is up (sollUnten true).
void pruefeKnopf(const Teile& t, const char* wer, Geste::Knopf k, bool sollUnten);
// Whether the key of that name is held.
bool gehalten(const Teile& t, const std::string& name);

} // namespace wirkpult::bank
