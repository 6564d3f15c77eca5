// The stage of the web tests and the web benchmark: a page built with emscripten, served by the
// project's own server (scripts/webserver.py, with the isolation headers) and shown in a
// headless Chromium, which the driver (treiber/treiber.mjs, on a pinned client of the DevTools
// protocol) sends real key, pointer and wheel events and takes screenshots of.
//
// Keys are pressed by their place, as a keyboard under a US or a German layout sends them: the
// physical key code (KeyboardEvent.code) with the character the layout gives there. The X
// keycodes of the end-to-end kit's key places (Tastenorte) name the same places, so the kit's
// game bot plays here as on the X stage.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/Brettbild.hpp"
#include "kit/Buehne.hpp"
#include "kit/Ergebnis.hpp"
#include "kit/Prozess.hpp"

namespace web {

using namespace std::chrono_literals;
using e2e::Bild;
using e2e::Ergebnis;
using e2e::KeyCode;

// The window's size in CSS pixels at a device scale of 1: 408 x 549, the page's window at (0, 0).
inline constexpr int fensterBreite = 408;
inline constexpr int fensterHoehe = 549;

class Browserbuehne : public e2e::Spielbuehne {
public:
    // treiber: the folder with treiber.mjs and its node_modules; ablage: the path prefix of the
    // logs and screenshots.
    Browserbuehne(std::string treiber, std::string ablage);
    ~Browserbuehne() override;
    Browserbuehne(const Browserbuehne&) = delete;
    Browserbuehne& operator=(const Browserbuehne&) = delete;

    // Starts Chromium through the driver, on a display of the device pixel ratio `skala`; false
    // with `warum` where it cannot.
    bool starteBrowser(std::string& warum, double skala = 1.0);
    // Serves `ordner` (a page built by wirkpult_webseite) and opens it in a viewport of the
    // window's size; waits until the page is loaded. Without `kopfzeilen` a plain static server
    // (python3's http.server) serves it, without the two isolation headers.
    Ergebnis oeffne(const std::string& ordner, bool kopfzeilen = true);
    // The address of the page being served.
    const std::string& adresse() const { return adresse_; }

    // The layout the keys are pressed under: "us" or "de".
    void setzeLayout(const std::string& layout) { deutsch_ = layout == "de"; }
    // A key by its code ("KeyQ", "ShiftLeft", ...), down or up, with the character the layout
    // gives there (shifted while a Shift key is held).
    void taste(const std::string& code, bool runter, bool wiederholung = false);
    void tippe(const std::string& code) { taste(code, true), taste(code, false); }
    // A key held for `dauer`, repeating every 33 ms as a keyboard does.
    void halte(const std::string& code, std::chrono::milliseconds dauer);
    // Pointer events at (x, y) in window units. knopf: 0 left, 1 middle, 2 right.
    void zeigerAuf(double x, double y);
    void knopf(int knopf, bool runter);
    void klick(double x, double y);
    // Wheel notches at (x, y): positive towards the user (the wheel turned down).
    void rad(int notches, double x, double y);

    // A screenshot of the window, in device pixels; empty when it cannot be taken.
    Bild bild();
    // Saves the last screenshot as a PNG beside the logs; its path, or why there is none.
    std::string sichere(const std::string& wozu);
    // The value of a JavaScript expression in the page, as JSON; none on an error (then `warum`).
    std::optional<std::string> werte(const std::string& ausdruck, std::string* warum = nullptr);
    // The page's console lines since the last call.
    std::vector<std::string> konsole();
    // Waits until the console has shown a line `passt` accepts (lines before it are dropped);
    // the line, or none after `frist`.
    std::optional<std::string> warteAufZeile(const std::function<bool(const std::string&)>& passt,
                                             std::chrono::milliseconds frist);

    Ergebnis warte(const std::string& was, std::chrono::milliseconds frist, const e2e::Pruefung& passt,
                   Bild* gefunden = nullptr);

    // The game bot's view: the keys by their X keycodes of the kit.
    const e2e::Tastenorte& tastenorte() const override { return orte_; }
    void druecke(KeyCode k) override;
    void halte(KeyCode k, std::chrono::milliseconds dauer) override { halte(codeVon(k), dauer); }
    Ergebnis warteAuf(const std::string& was, std::chrono::milliseconds frist, const e2e::Pruefung& passt,
                      Bild* gefunden) override {
        return warte(was, frist, passt, gefunden);
    }

    // The code of the place an X keycode of the kit names ("KeyQ" for 24).
    static std::string codeVon(KeyCode k);

private:
    // One command to the driver and its answer line ("ok...", "fehler..."), empty when the
    // driver is gone.
    std::string frage(const std::vector<std::string>& worte);
    bool schicke(const std::string& zeile);
    std::optional<std::string> zeile();
    bool lies(char* ziel, std::size_t n);
    bool mehr(); // what the driver sent next, appended to gelesen_; false when it is gone

    std::string treiber_, ablage_;
    e2e::Kindprozess knoten_, server_;
    int verbindung_ = -1;
    std::string gelesen_;
    std::string adresse_;
    std::string profil_;
    e2e::Tastenorte orte_;
    bool deutsch_ = false;
    bool shiftLinks_ = false, shiftRechts_ = false;
    unsigned knoepfe_ = 0; // the buttons held, as the protocol counts them (left 1, right 2, middle 4)
    double zeigerX_ = 0, zeigerY_ = 0;
    double skala_ = 1.0;
    Bild letztes_;
    int gesichert_ = 0;
    std::vector<std::string> zeilen_; // console lines not yet handed out
};

} // namespace web
