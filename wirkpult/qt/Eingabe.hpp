// How the window's raw input becomes the board's input: which modifier keys are held, and
// where the focus goes when a button is released. (Which pointer events a button gesture
// gives is the model's rule, wirkpult/Geste.hpp.)
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <set>
#include <tuple>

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

// A button released after a press on the widget greifer (which keeps the pointer while a
// button is held) gives the focus to what lies under the pointer: a widget that takes the
// focus by click, or else none (the window keeps it itself).
void fokusBeimLoslassen(QWidget* greifer, const QMouseEvent& e);

} // namespace wirkpult
