// Native key codes on Windows; TastePlattform.cpp has those of X11.
#ifdef _WIN32

#include "wirkpult/qt/Tastenname.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace wirkpult::tastenplattform {

const char* modifikatorname(const Tasteninfo& t) noexcept {
    // nativeScanCode carries the side of Shift, Control and Alt (0x100: the extended-key bit);
    // the Windows keys differ in their virtual key.
    switch (t.nativeScanCode) {
    case 0x2A: return "LeftShift";
    case 0x36: return "RightShift";
    case 0x1D: return "LeftControl";
    case 0x11D: return "RightControl";
    case 0x38: return "LeftAlt";
    case 0x138: return "RightAlt"; // also AltGr
    default: break;
    }
    switch (t.nativeVirtualKey) {
    case VK_LWIN: return "LeftSuper";
    case VK_RWIN: return "RightSuper";
    case VK_LSHIFT: return "LeftShift";
    case VK_RSHIFT: return "RightShift";
    case VK_LCONTROL: return "LeftControl";
    case VK_RCONTROL: return "RightControl";
    case VK_LMENU: return "LeftAlt";
    case VK_RMENU: return "RightAlt";
    default: return nullptr;
    }
}

char32_t zeichenOhneUmschalter(const Tasteninfo& t) {
    const UINT vk = t.nativeVirtualKey;
    if (vk == 0) return 0; // synthetic event
    // The digit row's virtual keys are the digits under every layout: named by place.
    if (vk >= '0' && vk <= '9') return static_cast<char32_t>(vk);
    // The keypad's other keys follow Qt's key code, except the decimal key, whose character
    // (full stop or comma) is the layout's.
    if (t.keypad && vk != VK_DECIMAL) return 0;
    // The unshifted character of the key under the calling thread's layout (letters come in
    // upper case). A dead key sets the top bit: it produces nothing with a name.
    const UINT c = MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR);
    if (c == 0) return 0;
    if (c & 0x80000000u) return ohneName;
    return static_cast<char32_t>(c & 0xFFFFu);
}

} // namespace wirkpult::tastenplattform

#endif
