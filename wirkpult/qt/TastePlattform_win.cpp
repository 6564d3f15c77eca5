// Native key codes on Windows; TastePlattform_x11.cpp has those of X11.
#include "wirkpult/qt/Tastenbenennung.hpp"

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

namespace {

// The digit of a keypad key by its scan code (no extended bit: the separate arrow and
// navigation keys share the codes with it), whatever Num Lock; 0 for other keys.
char32_t ziffernblockZiffer(std::uint32_t scan) {
    switch (scan) {
    case 0x52: return U'0';
    case 0x4F: return U'1';
    case 0x50: return U'2';
    case 0x51: return U'3';
    case 0x4B: return U'4';
    case 0x4C: return U'5';
    case 0x4D: return U'6';
    case 0x47: return U'7';
    case 0x48: return U'8';
    case 0x49: return U'9';
    default: return 0;
    }
}

constexpr std::uint32_t dezimaltaste = 0x53; // keypad decimal key (Delete with Num Lock off)

} // namespace

void ergaenze(Tasteninfo& t, std::uint32_t) {
    const UINT vk = t.nativeVirtualKey;
    if (vk == 0) return; // synthetic event
    if (char32_t z = ziffernblockZiffer(t.nativeScanCode)) {
        t.keypad = true;
        t.zeichen = z;
        return;
    }
    // The decimal key's character (full stop or comma) is the layout's.
    const bool dezimal = t.nativeScanCode == dezimaltaste;
    if (dezimal) t.keypad = true;
    // The keypad's other keys go by Qt's key code.
    if (t.keypad && !dezimal) return;
    // The digit row's virtual keys are the digits under every layout: named by place.
    if (vk >= '0' && vk <= '9') {
        t.zeichen = static_cast<char32_t>(vk);
        return;
    }
    // The unshifted character under the calling thread's layout (letters come in upper
    // case). A dead key sets the top bit: it produces nothing with a name.
    const UINT c = MapVirtualKeyW(dezimal ? VK_DECIMAL : vk, MAPVK_VK_TO_CHAR);
    if (c & 0x80000000u)
        t.zeichen = ohneName;
    else
        t.zeichen = static_cast<char32_t>(c & 0xFFFFu);
}

} // namespace wirkpult::tastenplattform
