// The board's input on Windows (Eingabeplattform.hpp), where Qt reports the wheel and held keys
// as they are; Eingabeplattform_x11.cpp has that of X11.
#include "wirkpult/qt/Eingabeplattform.hpp"

#include <QWheelEvent>

#include <windows.h>

namespace wirkpult::eingabeplattform {

QPoint radwinkel(const QWheelEvent& e) { return e.angleDelta(); }

// Qt marks every repeat itself; synthetic events may all share one timestamp.
bool wiederholungAlsPaar() { return false; }

bool nochUnten(const QKeyEvent&) { return true; }

bool tastendruck(const QByteArray& art, const void* ereignis) noexcept {
    if (art != "windows_generic_MSG" && art != "windows_dispatcher_MSG") return false;
    const UINT m = static_cast<const MSG*>(ereignis)->message;
    return m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
}

} // namespace wirkpult::eingabeplattform
