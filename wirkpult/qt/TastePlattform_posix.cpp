// The key naming's native part on the systems with X11 and Wayland, where Qt reports X keysyms
// on either: the left and right modifiers by their keysym, and the unmodified character from
// the window system the toolkit runs on (TastePlattform_x11.cpp, TastePlattform_wayland.cpp).
// TastePlattform_win.cpp has Windows'.
#include "wirkpult/qt/Tastenbelegung.hpp"
#include "wirkpult/qt/Tastenbenennung.hpp"

namespace wirkpult::tastenplattform {

const char* modifikatorname(const Tasteninfo& t) noexcept {
    // nativeVirtualKey is the X keysym.
    switch (t.nativeVirtualKey) {
    case 0xffe1: return "LeftShift";    // Shift_L
    case 0xffe2: return "RightShift";   // Shift_R
    case 0xffe3: return "LeftControl";  // Control_L
    case 0xffe4: return "RightControl"; // Control_R
    case 0xffe7:                        // Meta_L: the left Alt key with Shift held
    case 0xffe9: return "LeftAlt";      // Alt_L
    case 0xffe8:                        // Meta_R
    case 0xffea:                        // Alt_R
    case 0xfe03: return "RightAlt";     // ISO_Level3_Shift: AltGr, the right Alt key's place
    case 0xffeb: return "LeftSuper";    // Super_L
    case 0xffec: return "RightSuper";   // Super_R
    default: return nullptr;
    }
}

void ergaenze(Tasteninfo& t, std::uint32_t nativeModifiers) {
    // One build runs under both window systems: the running Qt platform decides.
    if (wayland::toolkitAufWayland())
        wayland::ergaenze(t);
    else
        ergaenzeX11(t, nativeModifiers);
}

} // namespace wirkpult::tastenplattform
