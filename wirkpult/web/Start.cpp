// NewWirkpult in the browser: builds the board on the page, starts the routine on a thread
// (a worker) of its own and leaves main, while the page, its threads and the event thread
// go on. The page's events come in through the wirkpult_* functions, which seite.js calls.
#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "wirkpult/Brettbau.hpp"
#include "wirkpult/Eingang.hpp"
#include "wirkpult/Ereignisfaden.hpp"
#include "wirkpult/Meldung.hpp"
#include "wirkpult/Wirkpult.hpp"
#include "wirkpult/flaeche/Innen.hpp"

#include "Seite.hpp"
#include "Tastenbenennung.hpp"

namespace wirkpult {

namespace {

// The one board of the page; it lives as long as the page.
struct Seitenstand {
    Wirkpult* wp = nullptr;
    std::shared_ptr<web::Brettansicht> brett;
    std::shared_ptr<web::ZoomfeldAnbindung> feld;
    std::unique_ptr<Eingang> eingang; // the board's way in, main thread only
};
Seitenstand* stand = nullptr; // main thread only

Geste::Knopf knopfVon(int k) {
    switch (k) {
    case 0: return Geste::Knopf::Primaer;
    case 1: return Geste::Knopf::Sekundaer;
    case 2: return Geste::Knopf::Mitte;
    default: return Geste::Knopf::Anderer;
    }
}

} // namespace

Wirkpult* NewWirkpult(std::function<void(Wirkpult*)> f) {
    if (!web::istHauptfaden()) {
        melde("NewWirkpult:Faden", "NewWirkpult geht nur im Hauptfaden des Programms (aus main heraus), nicht in "
                                   "einem eigenen Faden oder in lauf: kein Fenster, das Ergebnis ist nullptr.");
        return nullptr;
    }
    if (stand) {
        melde("NewWirkpult:zweimal", "NewWirkpult ist schon offen: ein Programm hat ein Brett zur Zeit; erst wenn "
                                     "sein Fenster geschlossen ist, geht ein neues. Das Ergebnis ist nullptr.");
        return nullptr;
    }
    saeeZumStart();

    stand = new Seitenstand;
    stand->wp = neuesBrett().release();
    // A listener that holds up the page's input for long is told of.
    stand->wp->Mal->innen().aufpasser_.an();
    auto faden = std::make_shared<Ereignisfaden>();
    stand->brett = std::make_shared<web::Brettansicht>(stand->wp->Mal);
    stand->feld = std::make_shared<web::ZoomfeldAnbindung>();
    stand->eingang = std::make_unique<Eingang>(stand->wp->Mal,
                                               [faden](std::function<void()> w) { faden->Schicke(std::move(w)); });

    Brettteile teile;
    teile.raster = std::make_shared<web::AnsichtRaster>(stand->brett);
    teile.fenster = std::make_shared<web::FensterAnbindung>(stand->brett);
    teile.zoomfeld = stand->feld;
    teile.zeit = std::make_shared<web::SchildAnbindung>(0, zeitAnfang);
    teile.text = std::make_shared<web::SchildAnbindung>(1, textAnfang);
    verdrahte(*stand->wp, std::move(teile));
    // The event thread is never ended: its handle stays with the board.
    new std::shared_ptr<Ereignisfaden>(std::move(faden));

    EM_ASM({ wirkpultSeite.richteEin(); });
    stand->brett->AllesAuffrischen();

    std::thread([f = std::move(f), wp = stand->wp] {
        // An exception ends the routine, not the page: the board stays to be looked at.
        try {
            if (f) f(wp);
        } catch (...) {
            wp->meldeAusnahme("der Routine", nachrichtVon(std::current_exception()));
        }
    }).detach();

    // main returns to the browser; the page, the routine and the event thread go on.
    emscripten_exit_with_live_runtime();
}

} // namespace wirkpult

// ---- the page's events, from seite.js, on the main thread ---------------------------------

using wirkpult::stand;

extern "C" {

// art: 0 a button down, 1 a movement, 2 a button up; knopf: 0 primary, 1 secondary, 2 middle,
// 3 another. Units relative to the board (x, y) and to the window (fx, fy).
EMSCRIPTEN_KEEPALIVE void wirkpult_zeiger(int art, int knopf, float x, float y, float fx, float fy) {
    if (!stand) return;
    const wirkpult::Masse g = stand->brett->Groesse();
    stand->eingang->Flaeche(g.W, g.H);
    const wirkpult::Ort p{x, y}, f{fx, fy};
    switch (art) {
    case 0: return stand->eingang->Druck(wirkpult::knopfVon(knopf), p, f);
    case 1: return stand->eingang->Bewegung(p, f);
    default: return stand->eingang->Los(wirkpult::knopfVon(knopf), p, f);
    }
}

EMSCRIPTEN_KEEPALIVE void wirkpult_rad(int achtelX, int achtelY, int shift, float x, float y, float fx, float fy) {
    if (!stand) return;
    stand->eingang->Rad(achtelY, achtelX, shift != 0, {x, y}, {fx, fy});
}

// A key down or up by its place (code); zeichen: see web::tastenname. zustellung: 0 to the
// board, 1 to the window's typed-key hook, 2 held state only. Returns 1 when the key has a name.
EMSCRIPTEN_KEEPALIVE int wirkpult_taste(int runter, const char* code, int zeichen, int wiederholung, int zustellung) {
    if (!stand || !code) return 0;
    const unsigned ort = wirkpult::web::tastenort(code);
    if (!runter) {
        stand->eingang->TasteHoch(ort);
        return 0;
    }
    const auto name = wirkpult::web::tastenname(code, static_cast<char32_t>(zeichen));
    if (!name) return 0;
    using Z = wirkpult::Zustellung;
    const Z z = zustellung == 0 ? Z::Brett : zustellung == 1 ? Z::Fenster : Z::Keine;
    stand->eingang->TasteRunter(ort, *name, wiederholung != 0, z);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void wirkpult_alle_los() {
    if (stand) stand->eingang->AlleTastenLos();
}

// The zoom field's text after the user changed it.
EMSCRIPTEN_KEEPALIVE void wirkpult_feld(const char* text) {
    if (stand && text) stand->feld->Geaendert(text);
}

} // extern "C"
