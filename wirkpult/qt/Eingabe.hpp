// How the window's raw input becomes the board's input: which modifier keys are held, and
// where the focus goes when a button is released. (Which pointer events a button gesture
// gives is the model's rule, wirkpult/Geste.hpp.)
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "wirkpult/Eingang.hpp"
#include "wirkpult/Ereignisfaden.hpp"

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

// The window's keys as the board's input: every key press and release of the window and the
// board, named once here and told to the board's one way in (Eingang) with where it goes: to
// the board's key-down handler while the board holds the keyboard focus (repetitions not), to
// the window's typed-key hook while no widget holds it and no shortcut modifier is down
// (repetitions too), else only as held. A window system that sends every repetition of a held
// key as a release and a press gets its release told only when no press of that key follows
// within a moment, so a repeating key never counts as released. When the keys go elsewhere
// (the zoom field takes the focus, the window is left) every held key is released. Installed
// as event filter on the window and the board.
//
// With the board's event thread (faden) it keeps the key's way short. As a native event filter
// of the application it sees the window system's key presses before Qt reads them into key
// events, which takes a while: where the keys go to the board or the window, the event thread
// is woken then, ahead of the key (Ereignisfaden::Bereite). And a key handed to the event thread
// is waited for, a moment at most, without sleeping (Ereignisfaden::WarteKurz): the window's
// thread is awake to show what the key's listeners drew, which zeige does at once (the board's
// refresh request, ahead of the events queued before it).
class Tastatur : public QObject, public QAbstractNativeEventFilter {
public:
    Tastatur(std::shared_ptr<Eingang> eingang, std::shared_ptr<Umschalter> umschalter, QWidget* fenster, QWidget* brett,
             std::shared_ptr<Ereignisfaden> faden = {}, std::function<void()> zeige = {});
    bool eventFilter(QObject* o, QEvent* e) override;
    bool nativeEventFilter(const QByteArray& art, void* ereignis, qintptr* ergebnis) override;
    // Every held key up.
    void AlleLos();
    // Whether the press e, which this filter has just seen, repeats a held key.
    bool Wiederholung(const QKeyEvent& e) const noexcept { return &e == zuletzt_ && zuletztWiederholung_; }

private:
    void druck(QObject* ziel, const QKeyEvent& e);
    void los(QObject* ziel, const QKeyEvent& e);
    // A repeat as Qt marks it, or, where the window system pairs each repeat with a release of
    // the same timestamp that Qt does not always see through, a press on the board that carries
    // the timestamp of the same key's release there.
    bool istWiederholung(QObject* ziel, const QKeyEvent& e);
    Zustellung zustellung(QObject* ziel, const QKeyEvent& e) const;

    std::shared_ptr<Eingang> eingang_;
    std::shared_ptr<Umschalter> umschalter_;
    QWidget* fenster_;
    QWidget* brett_;
    std::shared_ptr<Ereignisfaden> faden_;
    std::function<void()> zeige_; // the board's refresh requested meanwhile, done at once
    const QKeyEvent* zuletzt_ = nullptr;
    bool zuletztWiederholung_ = false;
    struct Loslassen {
        bool gueltig = false;
        quint64 zeit = 0;
        int taste = 0;
        quint32 code = 0;
        bool lange = false; // the key was held long enough to repeat
    } losgelassen_;         // the board's last key release, to tell auto-repeats from new presses
    // The board's keys as last pressed anew, and since when: only a key held for a while repeats.
    struct Unten {
        std::uint32_t ort;
        std::chrono::steady_clock::time_point seit;
    };
    std::vector<Unten> unten_;
    struct Warten {
        std::uint32_t ort;
        std::uint64_t zug;
    };
    std::vector<Warten> wartend_; // releases waiting to be told
    std::uint64_t zaehler_ = 0;
};

// A button released after a press on the widget greifer (which keeps the pointer while a
// button is held) gives the focus to what lies under the pointer: a widget that takes the
// focus by click, or else none (the window keeps it itself).
void fokusBeimLoslassen(QWidget* greifer, const QMouseEvent& e);

} // namespace wirkpult
