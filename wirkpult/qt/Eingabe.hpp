// How the window's raw input becomes the board's input: which modifier keys are held, and
// where the focus goes when a button is released. (Which pointer events a button gesture
// gives is the model's rule, wirkpult/Geste.hpp.)
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "wirkpult/Ereignisfaden.hpp"
#include "wirkpult/Malflaeche.hpp"

namespace wirkpult {

// The Control, Alt and Super keys held down, tracked from their own presses and releases:
// a key event's modifier flags leave out or add the key's own modifier depending on the
// window system, so they cannot tell alone whether a key came with a shortcut modifier.
// Installed as event filter on every widget of the window that can hold the keyboard focus.
class Umschalter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Looks at a key press or release of the window.
    void Beobachte(const QKeyEvent& e);
    // Forgets every held key (the window lost the keyboard; releases will not arrive).
    void Vergiss() { gehalten_.clear(); }
    // Whether e comes while Control, Alt or Super is held; also true for the presses of
    // those keys themselves.
    bool Kurzwahl(const QKeyEvent& e) const;

    static bool IstKurzwahltaste(int qtKey) noexcept;

private:
    // One entry per physical key, so that left and right are held independently.
    std::set<std::tuple<int, std::uint32_t, std::uint32_t>> gehalten_;
};

// Which named keys are held down, from the window's own presses and releases (whatever their
// modifiers, and whether the board or the window has the keyboard), told to the surface on the
// event thread ahead of the key's own delivery. A window system that sends every repetition of
// a held key as a release and a press gets its release told only when no press of that key
// follows within a moment, so a repeating key never counts as released. When the keys go
// elsewhere (the zoom field takes the focus, the window is left) every held key is released.
// Installed as event filter on the window and the board.
class Tastenstand : public QObject {
public:
    Tastenstand(std::shared_ptr<Malflaeche> mal, std::shared_ptr<Ereignisfaden> faden);
    bool eventFilter(QObject* o, QEvent* e) override;
    // Every held key up.
    void AlleLos();

private:
    struct Taste {
        std::uint32_t ort;  // the native scan code, or Qt's key code where there is none
        std::string name;   // as the press named it: a release under other modifiers may not
        std::uint64_t losZug = 0; // the release waiting to be told, if not 0
    };
    void druck(const QKeyEvent& e);
    void los(const QKeyEvent& e);
    void melde(const std::string& name, bool unten);

    std::shared_ptr<Malflaeche> mal_;
    std::shared_ptr<Ereignisfaden> faden_;
    std::vector<Taste> gehalten_;
    std::uint64_t zaehler_ = 0;
};

// A button released after a press on the widget greifer (which keeps the pointer while a
// button is held) gives the focus to what lies under the pointer: a widget that takes the
// focus by click, or else none (the window keeps it itself).
void fokusBeimLoslassen(QWidget* greifer, const QMouseEvent& e);

} // namespace wirkpult
