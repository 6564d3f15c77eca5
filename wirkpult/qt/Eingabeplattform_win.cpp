// The board's input on Windows (Eingabeplattform.hpp), where Qt reports the wheel and held keys
// as they are; Eingabeplattform_x11.cpp has that of X11.
#include "wirkpult/qt/Eingabeplattform.hpp"

#include <QWheelEvent>

namespace wirkpult::eingabeplattform {

QPoint radwinkel(const QWheelEvent& e) { return e.angleDelta(); }

// Qt marks every repeat itself; synthetic events may all share one timestamp.
bool wiederholungAlsPaar() { return false; }

} // namespace wirkpult::eingabeplattform
