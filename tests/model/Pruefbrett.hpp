// The board object for tests that drive the model without a window: built by the one recipe of
// the window's start-up and the test bench (neuesBrett, then verdrahte), wired to the test's
// stand-ins for the window's parts (Attrappen.hpp, or a test's own).
//   auto wp = pruefbrett::Teile().raster(raster).zeit(schild).baue();
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "wirkpult/Brettbau.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace pruefbrett {

// The parts a board is wired to; each one not given stays missing (Brettbau.hpp says how the
// board does without it).
class Teile {
public:
    Teile& raster(std::shared_ptr<wirkpult::RasterInterface> r) { return setze(t_.raster, std::move(r)); }
    Teile& fenster(std::shared_ptr<wirkpult::FensterInterface> f) { return setze(t_.fenster, std::move(f)); }
    Teile& zoomfeld(std::shared_ptr<wirkpult::ZoomfeldInterface> z) { return setze(t_.zoomfeld, std::move(z)); }
    Teile& zeit(std::shared_ptr<wirkpult::LabelInterface> l) { return setze(t_.zeit, std::move(l)); }
    Teile& text(std::shared_ptr<wirkpult::LabelInterface> l) { return setze(t_.text, std::move(l)); }
    Teile& uhr(std::shared_ptr<wirkpult::UhrInterface> u) { return setze(t_.uhr, std::move(u)); }

    // A new board with its surface, wired to these parts.
    std::unique_ptr<wirkpult::Wirkpult> baue() const {
        auto wp = wirkpult::neuesBrett();
        verdrahte(*wp);
        return wp;
    }
    // Wires a board from neuesBrett whose parts need its surface before they can be made.
    void verdrahte(wirkpult::Wirkpult& wp) const { wirkpult::verdrahte(wp, t_); }

private:
    template <class T>
    Teile& setze(std::shared_ptr<T>& feld, std::shared_ptr<T> wert) {
        feld = std::move(wert);
        return *this;
    }
    wirkpult::Brettteile t_;
};

// Keeps wp until the process ends and hands it back. A stopwatch's display loop runs on a
// detached thread that uses its board, maybe after the test is over; so, as in the program,
// such a board is never destroyed (the list keeps it reachable for the leak check).
inline wirkpult::Wirkpult& behalte(std::unique_ptr<wirkpult::Wirkpult> wp) {
    static std::mutex m;
    static auto* const halde = new std::vector<std::unique_ptr<wirkpult::Wirkpult>>;
    std::lock_guard l(m);
    halde->push_back(std::move(wp));
    return *halde->back();
}

} // namespace pruefbrett
