// A text form for user shapes and receivers: derive from it beside Geo or MausInterface to
// give a draggable entry's text form your own words.
#pragma once

#include <string>

namespace wirkpult {

class Textform {
public:
    virtual ~Textform() = default;
    virtual std::string String() const = 0;
};

} // namespace wirkpult
