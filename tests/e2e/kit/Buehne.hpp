// The stage of the end-to-end tests and the window measurement: a private Xvfb, the real game
// in it, X input through XTEST and screenshots of the game's window.
//
// Everything it starts is stopped by beende() or at its end; a process that dies takes its
// children with it (see Prozess.hpp). Waits poll screenshots against a deadline; on a timeout
// the failure names what was awaited, what the last picture showed and where its screenshot
// was saved.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Brettbild.hpp"
#include "Ergebnis.hpp"
#include "Prozess.hpp"

// Xlib's types without its header: its macros (None, Bool, Status) collide with other names
// (GoogleTest's among them), so only the kit's .cpp files include it.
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
    KeyCode hoch = 0, runter = 0; // the arrow keys
};

// What the game bot needs of a stage: the keys by place, a key pressed and released, and a
// wait for a picture. The X stage below is one; the browser's (tests/web) is another.
class Spielbuehne {
public:
    virtual ~Spielbuehne() = default;
    virtual const Tastenorte& tastenorte() const = 0;
    virtual void druecke(KeyCode k) = 0;
    // The key held down for `dauer`, repeating as a keyboard does, then released.
    virtual void halte(KeyCode k, std::chrono::milliseconds dauer) = 0;
    // (No default for `gefunden` in the overrides: a default argument comes from the static type.)
    virtual Ergebnis warteAuf(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                              Bild* gefunden = nullptr) = 0;
};

class Buehne : public Spielbuehne {
public:
    Buehne() = default;
    Buehne(const Buehne&) = delete;
    Buehne& operator=(const Buehne&) = delete;
    ~Buehne() { beende(); }

    // Starts Xvfb on a free display and connects to it. `ablage` is the path prefix for the
    // logs of the server and the game and for screenshots (empty: none are kept); `schirm` is
    // the screen as Xvfb takes it (width x height x depth). False, with `warum` set, when no
    // server could be started.
    bool starteBildschirm(const std::string& ablage, std::string& warum, const std::string& schirm = "1024x768x24");
    bool hatXtest() const;
    // Switches the server's keyboard layout ("us", "de") and checks that it took.
    Ergebnis setzeLayout(const std::string& layout);
    // Names the keys by place from the current layout, which must be the US one.
    void leseTastenorte();
    // The key that gives the X keysym of that name ("Shift_R", "KP_7") in the layout as this
    // connection first read it, like leseTastenorte: the US one at the start. 0 for none.
    KeyCode tasteFuer(const std::string& keysym);

    // The environment of a Qt program on this display (without the user's scaling and
    // session), changed further by `zusatz`.
    Umgebung programmUmgebung(const Umgebung& zusatz = {}) const;
    // Starts the game, the program at `pfad`, and waits for its window (a top-level window
    // titled "Wirkpult", or one in a window manager's frame); `fenster` and `spielStart` are
    // set. With `fehlerLesen` its standard error comes to a pipe (Kindprozess::warteAufZeile)
    // instead of the log.
    Ergebnis starteSpiel(const std::string& pfad, const Umgebung& zusatz = {}, bool fehlerLesen = false);
    // The same for a game started by a command, such as an emulator with the program and its
    // arguments.
    Ergebnis starteSpiel(const std::vector<std::string>& befehl, const Umgebung& zusatz = {}, bool fehlerLesen = false);
    // How long starteSpiel waits for the window: longer for a program behind an emulator.
    std::chrono::milliseconds fensterFrist = 15s;
    Kindprozess& spielprozess() { return spiel_; }
    // The game's output from its start, line by line (none without an `ablage`).
    Mitschrift spielausgabe() const;

    // A screenshot of the game's window; empty (breite 0) when it cannot be taken.
    Bild bild();
    // The rectangle (x, y, b, h) of the window alone, in window coordinates: one request, and
    // cheap enough to poll for a latency measurement; empty when it cannot be taken.
    Bild ausschnitt(int x, int y, int b, int h);
    // Saves a screenshot of the whole screen; the file's path, or why there is none.
    std::string sichere(const std::string& wozu);

    // Polls screenshots until `passt` accepts one (it may say why it refused in its second
    // argument); the accepted picture lands in `gefunden`.
    Ergebnis warte(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                   Bild* gefunden = nullptr);
    // Watches the rectangle (x, y, b, h) of the window for `dauer`: success if it never
    // differs from `bezug`.
    Ergebnis bleibtStill(const std::string& was, const Bild& bezug, int x, int y, int b, int h,
                         std::chrono::milliseconds dauer);

    // X input. Positions are window coordinates (pixels from the top-left of the window).
    void taste(KeyCode k);
    void halte(KeyCode k, std::chrono::milliseconds dauer) override;
    // A key or a pointer button down or up, for holding several at once.
    void taste(KeyCode k, bool unten);
    void knopf(unsigned knopf, bool unten);
    void zeigerAuf(int x, int y);
    void klick(int x, int y);
    void rad(unsigned knopf, int x, int y);
    // The window's inner size in pixels.
    std::pair<int, int> fenstergroesse();
    // Moves the window to (x, y) on the screen and gives it the inner size b x h, as a user
    // would through a window manager; returns once the server has done it.
    void setzeFenster(int x, int y, int b, int h);
    // Gives the window the X input focus, as a window manager would on activation.
    void fokusAufFenster();
    // The window manager's close request: WM_DELETE_WINDOW in a WM_PROTOCOLS message.
    void schliesseFenster();

    // The bot's view of this stage: the keys by place, taste and warte.
    const Tastenorte& tastenorte() const override { return orte; }
    void druecke(KeyCode k) override { taste(k); }
    Ergebnis warteAuf(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                      Bild* gefunden) override {
        return warte(was, frist, passt, gefunden);
    }

    // The game's wait status once it has ended within `frist`.
    std::optional<int> warteAufSpielende(std::chrono::milliseconds frist) { return spiel_.warteAufEnde(frist); }
    // The game's console output so far, for failure messages.
    std::string spielProtokoll() const;

    // Ends the game (the window is forgotten), leaving the server running.
    void beendeSpiel();
    // Ends the game, the connection and the server.
    void beende();

    Display* dpy = nullptr;
    std::string anzeige; // ":<n>"
    Window fenster = 0;
    Tastenorte orte;
    Uhr::time_point spielStart{};

private:
    std::string ablage_;
    Kindprozess xvfb_;
    Kindprozess spiel_;
    std::size_t spielausgabeAb_ = 0; // where the game's output begins in the log
    int gesichert_ = 0;
};

} // namespace e2e
