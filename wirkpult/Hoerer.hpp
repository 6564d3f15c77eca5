// The user code the board calls with input: keyboard listeners, the mouse receivers of
// draggable entries, and pointer listeners. All are called on the board's event thread, one
// call at a time, in the order of the input.
#pragma once

#include <cstdint>
#include <string>

namespace wirkpult {

// Receives the name of every delivered key.
class TastaturInterface {
public:
    virtual ~TastaturInterface() = default;
    virtual void TasteGedrueckt(const std::string& name) = 0;
};

// Decides about taps, grabs, drag steps and releases of a draggable entry. x, y are always
// the position of the entry's shape, never the pointer's.
class MausInterface {
public:
    virtual ~MausInterface() = default;
    virtual bool MitMausAngeklickt(const std::string& name, std::int64_t x, std::int64_t y) = 0;
    virtual bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) = 0;
    virtual bool MitMausVerschoben(const std::string& name, std::int64_t x, std::int64_t y) = 0;
};

// A keyboard listener that also hears releases: registered with WillTasteninfo like any other,
// it gets TasteGedrueckt for each press and TasteLosgelassen when the key comes up again. A key
// held down repeats its TasteGedrueckt where the window repeats keys, but it is released once.
class LoslassInterface : public TastaturInterface {
public:
    virtual void TasteLosgelassen(const std::string& name) = 0;
};

// Hears the pointer over the board, registered with WillMausinfo: every press and release of a
// button ("Links", "Rechts", "Mitte"), every movement (with a button held or not) and every
// wheel step, with the board cell under the pointer at the current zoom. Cells are reported as
// they are, also when the pointer is beyond the board (negative, or past 399 and 499), which
// happens while a button is held. Each operation does nothing unless overridden.
class ZeigerInterface {
public:
    virtual ~ZeigerInterface() = default;
    virtual void KnopfGedrueckt(const std::string& /*knopf*/, std::int64_t /*x*/, std::int64_t /*y*/) {}
    virtual void KnopfLosgelassen(const std::string& /*knopf*/, std::int64_t /*x*/, std::int64_t /*y*/) {}
    virtual void MausBewegt(std::int64_t /*x*/, std::int64_t /*y*/) {}
    // schritte: whole notches, positive when the wheel is turned away from the user.
    virtual void RadGedreht(std::int64_t /*schritte*/, std::int64_t /*x*/, std::int64_t /*y*/) {}
};

} // namespace wirkpult
