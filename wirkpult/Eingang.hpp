// The board's one way in for input: what a window layer (or the test bench) sees of the
// pointer, its buttons, the wheel and the keys, told here as it happens, becomes the surface's
// events. A window layer only translates its toolkit's events into these calls; the state
// around them (where the pointer is, which buttons and keys are down, what a press and a
// release mean together, the wheel's part notches) is kept here once, so every window layer
// and the bench deliver the same.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ereignisse.hpp"
#include "Geste.hpp"
#include "Oberflaeche.hpp"

namespace wirkpult {

class Malflaeche;

// Where a key press goes besides the held state.
enum class Zustellung {
    Brett,   // the board holds the keyboard focus: to the key-down handler, repetitions not
    Fenster, // no widget holds it: to the window's typed-key hook, repetitions too
    Keine,   // elsewhere (a shortcut, a key for the zoom field): only whether it is held
};

class Eingang {
public:
    // schicke hands a piece of work to the board's event thread, behind what it was handed
    // before; every listener and receiver runs there.
    using Schicke = std::function<void(std::function<void()>)>;
    Eingang(std::shared_ptr<Malflaeche> mal, Schicke schicke);

    // All calls come from one thread, the window's (the bench: the test's), in the order of
    // the input.

    // The board area's size in units: a position p with 0 <= p.X < breite and 0 <= p.Y < hoehe
    // is over it. 400 x 500 until told otherwise.
    void Flaeche(float breite, float hoehe);

    // The pointer, at p in units from the board area's top-left corner (anywhere, also off the
    // board), and at fenster in the window's units (carried along). A button's press over the
    // board area makes the board keep the pointer until every button is up again: meanwhile
    // each movement is a drag step, wherever it goes. Without a button held a movement is a
    // hover, heard only over the area. A press that begins elsewhere reaches nothing, nor does
    // what follows until every button is up. A movement to where the pointer already is is
    // none, unless amOrt (a movement within the cell, as a hand's is); the very first one is
    // always heard.
    void Bewegung(Ort p, Ort fenster, bool amOrt = false);
    // A button goes down or up with the pointer at p; the pointer moves there first, as a hand
    // must (a hover, or a drag step with a button down).
    void Druck(Geste::Knopf k, Ort p, Ort fenster);
    void Los(Geste::Knopf k, Ort p, Ort fenster);
    // The wheel turned with the pointer at p, in eighths of a degree (a notch of a standard
    // wheel is 120), positive away from the user; quer: sideways. Only over the board area.
    // The pointer's listeners hear whole notches with the cell under the pointer before the
    // turn (finer turns add up); the turn then zooms, on this thread. With shift and no
    // sideways part, the turn counts as sideways.
    void Rad(std::int64_t achtel, std::int64_t querAchtel, bool shift, Ort p, Ort fenster);
    // Whole notches at once, for input that has no finer steps (the bench): as Rad with
    // schritte * 120 eighths, for every count.
    void Raststufen(std::int64_t schritte, Ort p, Ort fenster);

    // Whether button k is down, whether the board keeps the pointer.
    bool Unten(Geste::Knopf k) const noexcept;
    bool AmBrett() const noexcept { return amBrett_; }

    // A key goes down: ort tells the physical key (its scan code), name what it is called.
    // wiederholung: the window system repeats a key that is held. The first press of a key
    // whose name no other held key has makes the name held (TasteGehalten), before the press
    // is delivered as z says; a press of a key whose name another held key has counts as a
    // repetition of that name. Whether it handed work to the event thread.
    bool TasteRunter(std::uint32_t ort, const std::string& name, bool wiederholung, Zustellung z);
    // The key at ort comes up; its name is released when no other key of that name is down.
    void TasteHoch(std::uint32_t ort);
    // Every key comes up (the keys go elsewhere: the window lost them).
    void AlleTastenLos();
    // Whether the key at ort is down.
    bool TasteUnten(std::uint32_t ort) const;

    // The window's typed-key hook, which keys delivered to the window (Zustellung::Fenster) go
    // to on the event thread; without one they go to the surface's key routine.
    void SetzeTastenhaken(std::function<void(const TastenEreignis&)> haken);

private:
    bool drueber() const noexcept;
    void setze(Ort p, Ort fenster);
    // One event of the window: the surface's calls the gesture rule made of it, as one piece
    // of work, with the pointer where it is, the zoom of this moment and the button k.
    void melde(const std::vector<Geste::Folge>& folgen, Geste::Knopf k);
    void rolle(std::int64_t schritte, float dx, float dy);
    void namensWechsel(const std::string& name, bool unten);

    std::shared_ptr<Malflaeche> mal_;
    Schicke schicke_;
    std::function<void(const TastenEreignis&)> haken_;
    float breite_, hoehe_;

    Geste geste_;
    std::optional<ZiehEreignis> ort_; // where the pointer is; none before its first event
    Ort gehoert_;                     // where the board last heard it, for a drag step's DX, DY
    unsigned knoepfe_ = 0;            // the buttons down, one bit each
    bool amBrett_ = false;            // the board keeps the pointer
    std::int64_t radRest_ = 0;        // eighths not yet a whole notch

    struct Taste {
        std::uint32_t ort;
        std::string name;
    };
    std::vector<Taste> tasten_; // the keys down, in the order they went down
};

} // namespace wirkpult
