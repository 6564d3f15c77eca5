// The fixture of the end-to-end tests: a private Xvfb, the real game in it, X input through
// XTEST and screenshots of the game's window.
//
// Everything the fixture starts is stopped in TearDown, also after a failed assertion; a test
// process that dies takes its children with it (see Prozess.hpp). Waits poll screenshots
// against a deadline; on a timeout the failure names what was awaited, what the last picture
// showed and where its screenshot was saved.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Brettbild.hpp"
#include "Prozess.hpp"

// Xlib's types without its header: its macros (None, Bool, Status) collide with GoogleTest's
// names, so only the .cpp files that talk to X include it, after GoogleTest.
struct _XDisplay;

namespace e2e {

using Display = ::_XDisplay;
using Window = unsigned long; // an XID
using KeyCode = unsigned char;

using namespace std::chrono_literals;
using Uhr = std::chrono::steady_clock;

// Physical keys, named by their place on a US keyboard, as X keycodes.
struct Tastenorte {
    KeyCode q = 0, w = 0, e = 0, a = 0, d = 0, x = 0, c = 0;
    KeyCode rechtsVonT = 0; // US "Y", German "Z"
    KeyCode linksVonX = 0;  // US "Z", German "Y"
    KeyCode ziffer[10] = {};
};

class Sitzung : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches the server's keyboard layout ("us", "de") and checks that it took.
    ::testing::AssertionResult setzeLayout(const std::string& layout);
    // Starts the game and waits for its window; `fenster` and `spielStart` are set.
    ::testing::AssertionResult starteSpiel();

    // A screenshot of the game's window; empty (breite 0) when it cannot be taken.
    Bild bild();
    // Saves a screenshot of the whole screen under the test's name; the file's path.
    std::string sichere(const std::string& wozu);

    // Polls screenshots until `passt` accepts one (it may say why it refused in its second
    // argument); the accepted picture lands in `gefunden`.
    using Pruefung = std::function<bool(const Bild&, std::string&)>;
    ::testing::AssertionResult warte(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                                     Bild* gefunden = nullptr);
    // Watches the rectangle (x, y, b, h) of the window for `dauer`: success if it never
    // differs from `bezug`.
    ::testing::AssertionResult bleibtStill(const std::string& was, const Bild& bezug, int x, int y, int b, int h,
                                           std::chrono::milliseconds dauer);

    // X input. Positions are window coordinates (pixels from the top-left of the window).
    void taste(KeyCode k);
    void halte(KeyCode k, std::chrono::milliseconds dauer);
    void zeigerAuf(int x, int y);
    void klick(int x, int y);
    void rad(unsigned knopf, int x, int y);
    // The window's inner size in pixels.
    std::pair<int, int> fenstergroesse();
    // Gives the window the X input focus, as a window manager would on activation.
    void fokusAufFenster();
    // The window manager's close request: WM_DELETE_WINDOW in a WM_PROTOCOLS message.
    void schliesseFenster();

    // The game's wait status once it has ended within `frist`.
    std::optional<int> warteAufSpielende(std::chrono::milliseconds frist) { return spiel.warteAufEnde(frist); }
    // The game's console output so far, for failure messages.
    std::string spielProtokoll() const;

    Display* dpy = nullptr;
    std::string anzeige; // ":<n>"
    Window fenster = 0;
    Tastenorte orte;
    Uhr::time_point spielStart{};

private:
    std::string ablageName(const std::string& endung) const;

    Kindprozess xvfb;
    Kindprozess spiel;
    int gesichert = 0;
};

} // namespace e2e
