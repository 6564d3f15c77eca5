/*
 * Reports a failed test's last screen and the game's output while the stage still stands, then
 * stops it.
 */
#include "Sitzung.hpp"

#include <iostream>

namespace e2e {

void Sitzung::TearDown() {
    if (HasFailure() && dpy)
        std::cerr << "[   e2e    ] screen at the end of the test: " << sichere("ende")
                  << "\n[   e2e    ] the game's output: " << spielProtokoll() << "\n";
    beende();
}

} // namespace e2e
