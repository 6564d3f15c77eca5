// The stage of the Wayland tests: a private sway on its headless backend, programs in it on
// Qt's wayland platform, keys through wtype and through the tests' own virtual keyboard
// (geraete.cpp), the pointer through sway's seat commands, and screenshots through grim, read
// back as the end-to-end kit's pictures.
//
// sway runs as the user the test runs as, which must not be root (als-nutzer sees to that),
// in the runtime folder of XDG_RUNTIME_DIR. Everything started is stopped by beende() or at
// the end; a process that dies takes its children with it (kit/Prozess.hpp).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/Brettbild.hpp"
#include "kit/Ergebnis.hpp"
#include "kit/Prozess.hpp"

namespace wayland {

using namespace std::chrono_literals;
using e2e::Ergebnis;
using Uhr = std::chrono::steady_clock;

using e2e::Mitschrift;

// Where a program the tests start lies: at `gebaut`, the path the build gave it, or, when the
// environment names a folder in WIRKPULT_PROGRAMME, at its copy of the same file name there
// (als-nutzer's, for a build tree that the test's user cannot read).
std::string programmPfad(const std::string& gebaut);
// The folder for logs and screenshots: the one WIRKPULT_WAYLAND_ABLAGE names (als-nutzer sets
// it), else `gebaut`.
std::string ablageOrdner(const std::string& gebaut);

// A screenshot in the PPM form that grim writes (P6, 8 bits); empty (breite 0) when the data
// is none.
e2e::Bild lesePpm(const std::string& daten);

class Waylandbuehne {
public:
    Waylandbuehne() = default;
    Waylandbuehne(const Waylandbuehne&) = delete;
    Waylandbuehne& operator=(const Waylandbuehne&) = delete;
    ~Waylandbuehne() { beende(); }

    // Starts sway with one 1024 x 768 output, no bar, every window floating at the top-left
    // corner. `ablage` is the path prefix of the logs and screenshots. False, with `warum`
    // set, when sway does not come up.
    bool starte(const std::string& ablage, std::string& warum);

    // The environment of a client of this sway: a Qt program on the wayland platform without
    // the user's scaling, wtype, grim, swaymsg.
    e2e::Umgebung umgebung() const;
    // A sway command through swaymsg; whether sway carried it out.
    bool befehl(const std::vector<std::string>& argumente);

    // Starts the device helper at `pfad` (geraete.cpp), waits for its devices and puts the
    // pointer at the output's far corner, off the window.
    Ergebnis starteGeraete(const std::string& pfad);
    // One command to the device helper; success once the compositor has taken it in.
    Ergebnis geraete(const std::string& befehl);

    // Starts the program at `pfad`, whose windows have the Wayland app id `appId`, and waits
    // until sway shows its window and has given it the focus.
    Ergebnis starteProgramm(const std::string& pfad, const std::string& appId);
    e2e::Kindprozess& programm() { return programm_; }
    Mitschrift& ausgabe() { return ausgabe_; }
    // The program's output so far, for failure messages.
    std::string programmProtokoll() const { return ausgabe_.ende(); }
    // Takes the focus away from the program's window and gives it back: a virtual keyboard's
    // keys reach a window of the headless backend only after its focus has moved once.
    Ergebnis fokusWechseln();

    // Types through wtype (its arguments, e.g. {"-M", "shift", "1", "-m", "shift"}).
    Ergebnis tippe(const std::vector<std::string>& argumente);
    // Puts the pointer at (x, y) of the output and clicks the button ("button1" the left);
    // the pointer stays there.
    Ergebnis klick(int x, int y, const std::string& knopf);
    // The close request of the window manager to the program's window.
    Ergebnis schliesse();

    // A screenshot of the whole output (the window's top-left corner is the output's);
    // empty (breite 0) when it cannot be taken.
    e2e::Bild bild();
    // Saves a screenshot; the file's path, or why there is none.
    std::string sichere(const std::string& wozu);
    // Polls screenshots until `passt` accepts one (it may say why it refused in its second
    // argument); the accepted picture lands in `gefunden`.
    using Pruefung = e2e::Pruefung;
    Ergebnis warte(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                   e2e::Bild* gefunden = nullptr);

    // Ends the program, the devices and sway.
    void beende();

private:
    std::string laufzeit_; // XDG_RUNTIME_DIR
    std::string ablage_;
    std::string waylandAnzeige_;
    std::string swaySocket_;
    std::string appId_;
    e2e::Kindprozess sway_;
    e2e::Kindprozess geraete_;
    int geraeteEingabe_ = -1; // the write end of the device helper's command pipe
    Mitschrift geraeteAusgabe_;
    e2e::Kindprozess programm_;
    Mitschrift ausgabe_;
    int gesichert_ = 0;
};

} // namespace wayland
