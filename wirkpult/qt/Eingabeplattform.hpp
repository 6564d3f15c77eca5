// What the board's input handling asks of the window system where Qt's events differ from one
// to another; one implementation per window system (Eingabeplattform_x11.cpp,
// Eingabeplattform_win.cpp).
#pragma once

#include <QByteArray>
#include <QPoint>

QT_FORWARD_DECLARE_CLASS(QKeyEvent)
QT_FORWARD_DECLARE_CLASS(QWheelEvent)

namespace wirkpult::eingabeplattform {

// The wheel's turn in eighths of a degree (QWheelEvent::angleDelta) as the user made it: the
// modifiers held have no part in its direction.
QPoint radwinkel(const QWheelEvent& e);

// Whether the window system sends each auto-repeat of a held key as a release and a press with
// one timestamp without Qt marking every such press as a repeat: then a press that carries the
// timestamp of the same key's release is one.
bool wiederholungAlsPaar();

// Whether the key of the press e is still held down at the window system now, as it is read: a
// repetition's press finds it so, a new press that a program sent right behind its release
// finds it up. True where the system does not tell. (Asks the window system: only for a press
// that may be a repetition.)
bool nochUnten(const QKeyEvent& e);

// Whether a native event of the window system (a QAbstractNativeEventFilter's, of the type art)
// is the press of a key; false where the system hands none to the filter (Wayland).
bool tastendruck(const QByteArray& art, const void* ereignis) noexcept;

} // namespace wirkpult::eingabeplattform
