// The board's input on X11 (Eingabeplattform.hpp); Eingabeplattform_win.cpp has that of Windows.
// The same build also runs under Wayland on another Qt platform, which has neither quirk.
#include "wirkpult/qt/Eingabeplattform.hpp"
#include "wirkpult/qt/Tastenbenennung.hpp"
#include "wirkpult/qt/X11Bibliothek.hpp"

#include <QKeyEvent>
#include <QWheelEvent>

namespace wirkpult::eingabeplattform {

QPoint radwinkel(const QWheelEvent& e) {
    // On X11 Qt hands a wheel turned with Alt held on as a sideways one; undo that, Alt has
    // no part in the steps.
    const QPoint winkel = e.angleDelta();
    if ((e.modifiers() & Qt::AltModifier) && x11::toolkitAufX11()) return winkel.transposed();
    return winkel;
}

bool wiederholungAlsPaar() {
    // X sends each auto-repeat as a release and a press with one timestamp, and Qt on X11 does
    // not mark every such press as a repeat (it looks ahead for the press, which may not have
    // arrived yet). Synthetic events elsewhere may all share one timestamp, so only on X11.
    static const bool aufX11 = x11::toolkitAufX11();
    return aufX11;
}

bool nochUnten(const QKeyEvent& e) {
    if (!x11::toolkitAufX11()) return true;
    const auto unten = tastenplattform::untenX11(e.nativeScanCode()); // the scan code is the X keycode
    return !unten || *unten;
}

bool tastendruck(const QByteArray& art, const void* ereignis) noexcept {
    // An xcb event begins with its response type, the top bit telling a sent one; 2 is
    // XCB_KEY_PRESS.
    return art == "xcb_generic_event_t" && (*static_cast<const unsigned char*>(ereignis) & 0x7f) == 2;
}

} // namespace wirkpult::eingabeplattform
