// The Wayland half of the key naming: the keyboard map the compositor hands its clients, read
// with libxkbcommon through a Wayland connection of the library's own. Both libraries are
// loaded by name at the first use, so the library runs and builds without them. Not on Windows.
#pragma once

#include "wirkpult/qt/Tastenbenennung.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

struct xkb_keymap;

namespace wirkpult::tastenplattform {

// A keyboard map in xkb's text form, as a Wayland compositor sends it to its clients.
class Tastenbelegung {
public:
    // The map of the text; nullptr when it is none or libxkbcommon cannot be loaded.
    static std::unique_ptr<Tastenbelegung> lies(std::string_view text);
    Tastenbelegung(const Tastenbelegung&) = delete;
    Tastenbelegung& operator=(const Tastenbelegung&) = delete;
    ~Tastenbelegung();

    // Whether the key with the xkb keycode has the keysym at some level of some layout.
    bool fuehrt(std::uint32_t keycode, std::uint32_t keysym) const;

    // Adds what the map tells of a key press as Qt reports it on Wayland (nativeScanCode the
    // xkb keycode, that is evdev + 8; nativeVirtualKey the keysym under the state of the
    // moment): zeichen as ergaenze describes it, and keypad for a key of the keypad, which
    // Qt 6.4 does not mark there. Qt's event carries no layout; the layout is the first of
    // the key's that has the reported keysym, else the first. A key the map does not know is
    // left as it is.
    void ergaenze(Tasteninfo& t) const;

private:
    explicit Tastenbelegung(xkb_keymap* karte) : karte_(karte) {}
    // The key's layout with that keysym at some level.
    std::optional<std::uint32_t> layoutMit(std::uint32_t keycode, std::uint32_t keysym) const;
    // The first keysym at the level of the key in the layout; 0 for none.
    std::uint32_t symbol(std::uint32_t keycode, std::uint32_t layout, int ebene) const;

    xkb_keymap* karte_;
};

namespace wayland {

// Whether the toolkit runs on Wayland (one of Qt's wayland platforms). Asked at run time: the
// same build runs under X11 on another platform, and without an application there is none yet.
bool toolkitAufWayland() noexcept;

// ergaenze for a key press under Wayland, from the compositor's current keyboard map; leaves
// the key as Qt reported it where the map cannot be had.
void ergaenze(Tasteninfo& t);

} // namespace wayland
} // namespace wirkpult::tastenplattform
