// The input records the surface reads, as the window layer hands them over.
#pragma once

#include <string>

namespace wirkpult {

// A pointer position in toolkit units, relative to the target (the surface), and in the window.
struct ZeigerEreignis {
    float X = 0;
    float Y = 0;
    float FensterX = 0; // carried along, not read by the surface
    float FensterY = 0;
};

// A pointer movement with a button held; DX, DY: the movement since the last one (not read).
struct ZiehEreignis : ZeigerEreignis {
    float DX = 0;
    float DY = 0;
};

// A wheel message: DY = 10 x the vertical steps, positive away from the user; DX likewise.
struct RollEreignis : ZeigerEreignis {
    float DX = 0;
    float DY = 0;
};

// A key press, by name ("A", "Return", "LeftShift", ...).
struct TastenEreignis {
    std::string Name;
};

} // namespace wirkpult
