// Input devices for the Wayland tests: a virtual keyboard and a virtual pointer on the
// compositor's seat, as a physical keyboard and mouse would be.
//
// wtype types characters through a keymap it makes for them, one key per character and no
// Shift level, so a key pressed through it is never a key of a real layout. This keyboard has
// a real layout's map (compiled from its names, as a compositor would) and presses keys by
// their place (evdev codes), with the modifier and layout state that the map gives. The pointer
// is there for the seat's pointer capability: the tests move it and press its buttons with
// sway's seat commands.
//
// Commands, one a line from the file (a named pipe) given as the argument; each is answered on
// standard output with "ok" once the compositor has taken it in, or with "fehler <why>" (and
// the program ends with 1):
//   belegung <layouts> [<variants>]   a new map, e.g. "belegung us,de"; the state starts anew
//   gruppe <n>                        layout n becomes the locked one
//   taste <code>                      the key at evdev code <code> goes down and up
//   drueck <code> / lass <code>       the key goes down / up (to hold Shift, say)
// The end of the commands ends the program and takes the devices away.
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The two protocols' interfaces, as their descriptions define them: the requests in their
// order (the opcodes) with their argument signatures. The compositor sends no events on them.
const wl_interface* keineTypen[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message tastaturAnfragen[] = {
    {"keymap", "uhu", keineTypen},     // format, fd, size
    {"key", "uuu", keineTypen},        // time, key, state
    {"modifiers", "uuuu", keineTypen}, // depressed, latched, locked, group
    {"destroy", "", keineTypen},
};
const wl_interface tastaturSchnittstelle = {"zwp_virtual_keyboard_v1", 1, 4, tastaturAnfragen, 0, nullptr};
const wl_interface* tastaturErzeugen[] = {&wl_seat_interface, &tastaturSchnittstelle};
const wl_message tastaturVerwalterAnfragen[] = {{"create_virtual_keyboard", "on", tastaturErzeugen}};
const wl_interface tastaturVerwalter = {"zwp_virtual_keyboard_manager_v1", 1, 1, tastaturVerwalterAnfragen, 0, nullptr};

const wl_message zeigerAnfragen[] = {
    {"motion", "uff", keineTypen},   {"motion_absolute", "uuuuu", keineTypen},
    {"button", "uuu", keineTypen},   {"axis", "uuf", keineTypen},
    {"frame", "", keineTypen},       {"axis_source", "u", keineTypen},
    {"axis_stop", "uu", keineTypen}, {"axis_discrete", "uufi", keineTypen},
    {"destroy", "", keineTypen},
};
const wl_interface zeigerSchnittstelle = {"zwlr_virtual_pointer_v1", 1, 9, zeigerAnfragen, 0, nullptr};
const wl_interface* zeigerErzeugen[] = {&wl_seat_interface, &zeigerSchnittstelle};
const wl_message zeigerVerwalterAnfragen[] = {{"create_virtual_pointer", "?on", zeigerErzeugen}};
const wl_interface zeigerVerwalter = {"zwlr_virtual_pointer_manager_v1", 1, 1, zeigerVerwalterAnfragen, 0, nullptr};

constexpr std::uint32_t keymapAnfrage = 0, keyAnfrage = 1, modifiersAnfrage = 2;

struct Globale {
    wl_seat* seat = nullptr;
    wl_proxy* tastaturen = nullptr;
    wl_proxy* zeiger = nullptr;
};

void global(void* daten, wl_registry* registry, std::uint32_t name, const char* schnittstelle, std::uint32_t) {
    auto* g = static_cast<Globale*>(daten);
    const auto binde = [&](const wl_interface* i) {
        return static_cast<wl_proxy*>(wl_registry_bind(registry, name, i, 1));
    };
    if (std::strcmp(schnittstelle, "wl_seat") == 0 && !g->seat)
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(schnittstelle, tastaturVerwalter.name) == 0)
        g->tastaturen = binde(&tastaturVerwalter);
    else if (std::strcmp(schnittstelle, zeigerVerwalter.name) == 0)
        g->zeiger = binde(&zeigerVerwalter);
}
void globalWeg(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryHoerer{global, globalWeg};

std::uint32_t jetztMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class Tastatur {
public:
    explicit Tastatur(wl_proxy* t) : t_(t), kontext_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

    // Compiles the map of the names and hands it to the compositor; empty, or why not.
    std::string belegung(const std::string& layouts, const std::string& varianten) {
        const xkb_rule_names namen{"evdev", "pc105", layouts.c_str(), varianten.c_str(), ""};
        xkb_keymap* karte = xkb_keymap_new_from_names(kontext_, &namen, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!karte) return "keine Tastenbelegung für " + layouts;
        char* text = xkb_keymap_get_as_string(karte, XKB_KEYMAP_FORMAT_TEXT_V1);
        const std::size_t groesse = std::strlen(text) + 1;
        const int fd = memfd_create("tastenbelegung", MFD_CLOEXEC);
        const bool geschrieben = fd >= 0 && write(fd, text, groesse) == static_cast<ssize_t>(groesse);
        std::free(text);
        if (!geschrieben) {
            xkb_keymap_unref(karte);
            if (fd >= 0) close(fd);
            return "die Tastenbelegung lässt sich nicht ablegen";
        }
        wl_proxy_marshal(t_, keymapAnfrage, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(groesse));
        close(fd);
        if (zustand_) xkb_state_unref(zustand_);
        if (karte_) xkb_keymap_unref(karte_);
        karte_ = karte;
        zustand_ = xkb_state_new(karte_);
        sendeModifikatoren();
        return {};
    }

    void gruppe(std::uint32_t n) {
        xkb_state_update_mask(zustand_, mods(XKB_STATE_MODS_DEPRESSED), mods(XKB_STATE_MODS_LATCHED),
                              mods(XKB_STATE_MODS_LOCKED), 0, 0, n);
        sendeModifikatoren();
    }

    // A key by its evdev code; the compositor takes the modifiers from us, not from the keys.
    void taste(std::uint32_t code, bool unten) {
        wl_proxy_marshal(t_, keyAnfrage, jetztMs(), code,
                         unten ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        xkb_state_update_key(zustand_, code + 8, unten ? XKB_KEY_DOWN : XKB_KEY_UP);
        sendeModifikatoren();
    }

private:
    xkb_mod_mask_t mods(xkb_state_component c) const { return xkb_state_serialize_mods(zustand_, c); }

    void sendeModifikatoren() {
        wl_proxy_marshal(t_, modifiersAnfrage, mods(XKB_STATE_MODS_DEPRESSED), mods(XKB_STATE_MODS_LATCHED),
                         mods(XKB_STATE_MODS_LOCKED), xkb_state_serialize_layout(zustand_, XKB_STATE_LAYOUT_EFFECTIVE));
    }

    wl_proxy* t_;
    xkb_context* kontext_;
    xkb_keymap* karte_ = nullptr;
    xkb_state* zustand_ = nullptr;
};

int scheitere(const std::string& warum) {
    std::cout << "fehler " << warum << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return scheitere("Aufruf: wayland-geraete <Befehlsdatei>");
    wl_display* d = wl_display_connect(nullptr);
    if (!d) return scheitere("keine Verbindung zum Compositor");
    Globale g;
    wl_registry_add_listener(wl_display_get_registry(d), &registryHoerer, &g);
    wl_display_roundtrip(d);
    if (!g.seat || !g.tastaturen || !g.zeiger)
        return scheitere("der Compositor bietet keinen Sitz, keine virtuelle Tastatur oder keinen virtuellen Zeiger");
    auto* t = wl_proxy_marshal_constructor(g.tastaturen, 0, &tastaturSchnittstelle, g.seat, nullptr);
    auto* z = wl_proxy_marshal_constructor(g.zeiger, 0, &zeigerSchnittstelle, g.seat, nullptr);
    if (!t || !z) return scheitere("die Geräte lassen sich nicht anlegen");
    Tastatur tastatur(t);
    // A keyboard without a map may not send a key; the US one until the tests want another.
    if (auto warum = tastatur.belegung("us", ""); !warum.empty()) return scheitere(warum);
    if (wl_display_roundtrip(d) < 0) return scheitere("der Compositor hat die Geräte abgelehnt");
    std::cout << "ok" << std::endl;

    std::ifstream befehle(argv[1]);
    std::string zeile;
    while (std::getline(befehle, zeile)) {
        std::istringstream ein(zeile);
        std::string befehl;
        ein >> befehl;
        if (befehl == "belegung") {
            std::string layouts, varianten;
            ein >> layouts >> varianten;
            if (auto warum = tastatur.belegung(layouts, varianten); !warum.empty()) return scheitere(warum);
        } else if (befehl == "gruppe" || befehl == "taste" || befehl == "drueck" || befehl == "lass") {
            std::uint32_t n = 0;
            if (!(ein >> n)) return scheitere("Zahl fehlt: " + zeile);
            if (befehl == "gruppe") tastatur.gruppe(n);
            if (befehl == "taste" || befehl == "drueck") tastatur.taste(n, true);
            if (befehl == "taste" || befehl == "lass") tastatur.taste(n, false);
        } else if (!befehl.empty()) {
            return scheitere("unbekannter Befehl: " + zeile);
        }
        if (wl_display_roundtrip(d) < 0) return scheitere("die Verbindung zum Compositor ist weg");
        std::cout << "ok" << std::endl;
    }
    wl_display_disconnect(d);
    return 0;
}
