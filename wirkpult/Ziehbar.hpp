// The ready mouse receiver for draggable entries that may simply be dragged anywhere.
#pragma once

#include <memory>
#include <string>

#include "Hoerer.hpp"
#include "Textform.hpp"

namespace wirkpult {

// Accepts every tap, grab, drag step and release; its text form is "Ziehbar".
struct Ziehbar : MausInterface, Textform {
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
    std::string String() const override { return "Ziehbar"; }
};

std::shared_ptr<Ziehbar> NewZiehbar();

} // namespace wirkpult
