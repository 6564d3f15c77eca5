// The one gesture rule: which of the surface's pointer events a sequence of button presses,
// movements and releases on the board gives. The window's board widget feeds it with the
// mouse, the test bench with its taps and drags, so both deliver the same.
#pragma once

#include <vector>

#include "Ereignisse.hpp"

namespace wirkpult {

class Malflaeche;

// Every movement while one of the three buttons is held is a drag step, from the first one
// on; a release of one of them after a drag ends it. A primary release over the board after
// a primary press over it is a tap as well (after the drag's end, if there was one); a
// secondary one likewise a secondary tap, but only without a drag. Other buttons give nothing.
// Besides, for the pointer's listeners and state: every press and release of one of the three
// buttons comes first as itself (Druck, Los), and every movement, held or not, as Bewegung
// before its drag step.
class Geste {
public:
    enum class Knopf { Primaer, Sekundaer, Mitte, Anderer };
    enum class Folge { Tap, TapSekundaer, Zieh, ZiehEnde, Druck, Bewegung, Los };

    // drueber: the pointer is over the board.
    std::vector<Folge> Druck(Knopf k, bool drueber);
    // A movement of the pointer; gehalten: one of the three buttons is down.
    std::vector<Folge> Bewegung(bool gehalten);
    std::vector<Folge> Loslassen(Knopf k, bool drueber);

private:
    bool primaerDrueber_ = false;
    bool sekundaerDrueber_ = false;
    bool gezogen_ = false;
};

// Makes the surface's call that f stands for (Tapped, TappedSecondary, Dragged, DragEnd, or
// the pointer's press, movement and release). z: the pointer where the event came about; its
// DX, DY (the movement since the pointer's last event) go along with a drag step only. k: the
// button of a press or release. zoom: the zoom when the event came about, at which the
// pointer's listeners hear its cell (a wheel turned since may have changed the zoom; the taps
// and drag steps take the zoom of the moment they are handled, as they always have).
void meldeFolge(Malflaeche& mal, Geste::Folge f, const ZiehEreignis& z, Geste::Knopf k, float zoom);

// The name a button has for the pointer's listeners: "Links", "Rechts", "Mitte"; "" for others.
const char* knopfname(Geste::Knopf k) noexcept;

} // namespace wirkpult
