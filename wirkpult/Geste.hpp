// The one gesture rule: which of the surface's pointer events a sequence of button presses,
// movements and releases on the board gives. The board's way in (Eingang) asks it for every
// pointer event of a window layer or the test bench.
#pragma once

#include <vector>

namespace wirkpult {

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

// The name a button has for the pointer's listeners: "Links", "Rechts", "Mitte"; "" for others.
const char* knopfname(Geste::Knopf k) noexcept;

} // namespace wirkpult
