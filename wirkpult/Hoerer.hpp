// The two kinds of user code the board calls with input: keyboard listeners and the mouse
// receivers of draggable entries. Both are called on the board's event thread, one call at a
// time, in the order of the input.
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

} // namespace wirkpult
