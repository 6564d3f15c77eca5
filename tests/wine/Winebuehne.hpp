// The end-to-end tests of the Windows build under Wine: a native test program on the
// end-to-end kit (a private Xvfb with XTEST input, setxkbmap layouts, screenshots read as
// board cells, the game bot), and the Windows build's programs under test, each started in a
// Wine session of its own on the kit's X server (sitzung --anzeige, unter-wine), which takes
// the server's keymap and puts its window manager there.
//
// What differs from the Linux build's end-to-end tests: the program's window sits in the
// window manager's frame and has the focus from its start; the program starts only once its
// session has booted; a key pressed right behind a click still reaches the widget that had
// the focus before; the exit status comes through the session, which ends the session's Wine
// programs first.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/Gtest.hpp"

namespace wine {

using namespace std::chrono_literals;

// What the test program was given on its command line.
struct Aufruf {
    std::string sitzung;               // tests/wine/sitzung
    std::vector<std::string> emulator; // unter-wine with the folders of the DLLs
    std::string spiel;                 // the game, wirkpult-spiel.exe
    std::string hoerer;                // the listener board (tests/wayland/hoerer.cpp)
    std::string ablage;                // the folder of the logs and screenshots
    std::string bausatz;               // the Windows kit's zip; empty: its tests are skipped
    std::string spielquelle;           // the game's source folder, for bau in the kit
};
extern Aufruf aufruf;

using e2e::alsAssertion;

// A private Xvfb with XTEST and the US layout, the keys named by place; the test starts the
// Windows program on it, and the bot plays the game there.
class Winebuehne : public e2e::MitSpieler<e2e::Buehnentest> {
protected:
    Winebuehne() : MitSpieler(aufruf.ablage) {}
    void TearDown() override;

    // Starts the Windows program under Wine on this server and waits for its window; skips the
    // test where Wine cannot run a program.
    void starte(const std::string& exe);
    // The same for a command that runs in the Wine session and starts the program itself,
    // its window awaited for `frist` from the session's start.
    void starteInSitzung(const std::vector<std::string>& befehl, std::chrono::milliseconds frist = 90s);
    // The window manager's close request: the window goes within 1 s, and the program's exit
    // status, 0, comes once the session has ended what it still runs of Wine.
    ::testing::AssertionResult schliessenEndetMitNull();
};

} // namespace wine
