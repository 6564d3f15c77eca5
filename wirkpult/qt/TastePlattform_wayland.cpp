// The Wayland half of the key naming (Tastenbelegung.hpp). TastePlattform_x11.cpp passes key
// presses here when the toolkit runs on Wayland.
#include "wirkpult/qt/Tastenbelegung.hpp"
#include "wirkpult/qt/Tastensymbol.hpp"

#include <QGuiApplication>

#include <dlfcn.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>

#if __has_include(<wayland-client.h>) && __has_include(<xkbcommon/xkbcommon.h>)
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>
#define WIRKPULT_WAYLAND 1
#endif

namespace wirkpult::tastenplattform {

namespace wayland {

bool toolkitAufWayland() noexcept {
    // "wayland", "wayland-egl", ...: the client plugins of Qt's Wayland module.
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace wayland

#ifdef WIRKPULT_WAYLAND

namespace {

// Loads a library by name, never to unload it (its functions are kept), and hands out a
// lader: lader(ziel, name) sets the pointer ziel to the symbol, nullptr where there is none,
// and tells whether there is.
auto lader(const char* bibliothek) {
    return [b = dlopen(bibliothek, RTLD_LAZY | RTLD_LOCAL)](auto& ziel, const char* name) {
        ziel = reinterpret_cast<std::remove_reference_t<decltype(ziel)>>(b ? dlsym(b, name) : nullptr);
        return ziel != nullptr;
    };
}

// libxkbcommon's functions, loaded at the first use (the toolkit has the library loaded
// anyway where it runs on Wayland).
struct Xkb {
    decltype(&xkb_context_new) kontextNeu = nullptr;
    decltype(&xkb_context_unref) kontextFrei = nullptr;
    decltype(&xkb_context_set_log_level) protokollStufe = nullptr;
    decltype(&xkb_keymap_new_from_buffer) karteNeu = nullptr;
    decltype(&xkb_keymap_unref) karteFrei = nullptr;
    decltype(&xkb_keymap_num_layouts_for_key) layouts = nullptr;
    decltype(&xkb_keymap_num_levels_for_key) ebenen = nullptr;
    decltype(&xkb_keymap_key_get_syms_by_level) symbole = nullptr;

    // The functions; nullptr without the library.
    static const Xkb* geladen() {
        static const Xkb x = [] {
            Xkb f;
            const auto lade = lader("libxkbcommon.so.0");
            const bool alle = lade(f.kontextNeu, "xkb_context_new") && lade(f.kontextFrei, "xkb_context_unref") &&
                              lade(f.protokollStufe, "xkb_context_set_log_level") &&
                              lade(f.karteNeu, "xkb_keymap_new_from_buffer") && lade(f.karteFrei, "xkb_keymap_unref") &&
                              lade(f.layouts, "xkb_keymap_num_layouts_for_key") &&
                              lade(f.ebenen, "xkb_keymap_num_levels_for_key") &&
                              lade(f.symbole, "xkb_keymap_key_get_syms_by_level");
            if (!alle) f.kontextNeu = nullptr;
            return f;
        }();
        return x.kontextNeu ? &x : nullptr;
    }
};

// The keypad's keysyms, KP_Space to KP_Equal.
bool istZiffernblockSymbol(std::uint32_t k) { return k >= 0xff80 && k <= 0xffbd; }

} // namespace

std::unique_ptr<Tastenbelegung> Tastenbelegung::lies(std::string_view text) {
    const Xkb* x = Xkb::geladen();
    if (!x) return nullptr;
    // A context of its own for every map: the map holds on to it, and a context shared by maps
    // of different threads would be changed by them without a lock.
    xkb_context* kontext = x->kontextNeu(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!kontext) return nullptr;
    // A map that does not compile is left to the fallback, without xkb's messages on the
    // learner's console.
    x->protokollStufe(kontext, XKB_LOG_LEVEL_CRITICAL);
    xkb_keymap* karte = x->karteNeu(kontext, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    x->kontextFrei(kontext);
    if (!karte) return nullptr;
    return std::unique_ptr<Tastenbelegung>(new Tastenbelegung(karte));
}

Tastenbelegung::~Tastenbelegung() { Xkb::geladen()->karteFrei(karte_); }

std::uint32_t Tastenbelegung::symbol(std::uint32_t keycode, std::uint32_t layout, int ebene) const {
    const xkb_keysym_t* syms = nullptr;
    const int n = Xkb::geladen()->symbole(karte_, keycode, layout, static_cast<xkb_level_index_t>(ebene), &syms);
    return n > 0 ? syms[0] : 0;
}

std::optional<std::uint32_t> Tastenbelegung::layoutMit(std::uint32_t keycode, std::uint32_t keysym) const {
    if (keysym == 0) return std::nullopt;
    const Xkb* x = Xkb::geladen();
    const xkb_layout_index_t layouts = x->layouts(karte_, keycode);
    for (xkb_layout_index_t l = 0; l < layouts; ++l) {
        const xkb_level_index_t ebenen = x->ebenen(karte_, keycode, l);
        for (xkb_level_index_t e = 0; e < ebenen; ++e) {
            const xkb_keysym_t* syms = nullptr;
            const int n = x->symbole(karte_, keycode, l, e, &syms);
            for (int i = 0; i < n; ++i)
                if (syms[i] == keysym) return l;
        }
    }
    return std::nullopt;
}

bool Tastenbelegung::fuehrt(std::uint32_t keycode, std::uint32_t keysym) const {
    return layoutMit(keycode, keysym).has_value();
}

void Tastenbelegung::ergaenze(Tasteninfo& t) const {
    const std::uint32_t kc = t.nativeScanCode;
    if (Xkb::geladen()->layouts(karte_, kc) == 0) return; // no key of this map
    // Qt's event on Wayland carries the modifiers without the layout, but its keysym is the
    // key's under the active layout, which in all but rare maps only that layout has.
    const std::uint32_t layout = layoutMit(kc, t.nativeVirtualKey).value_or(0);
    // A key with fewer layouts than the active one has its first (xkb brings the index back
    // into range the same way for one layout).
    const auto ebene = [&](int e) {
        std::uint32_t k = symbol(kc, layout, e);
        if (k == 0 && layout != 0) k = symbol(kc, 0, e);
        return k;
    };
    if (istZiffernblockSymbol(ebene(0)) || istZiffernblockSymbol(ebene(1))) t.keypad = true;
    t.zeichen = tastenzeichen(ebene, t.keypad);
}

namespace {

// libwayland-client's functions and interfaces, loaded at the first use (the toolkit's
// Wayland plugin has the library loaded anyway).
struct Wl {
    decltype(&wl_display_connect) verbinde = nullptr;
    decltype(&wl_display_get_fd) fd = nullptr;
    decltype(&wl_display_roundtrip) rundlauf = nullptr;
    decltype(&wl_display_dispatch_pending) verteile = nullptr;
    decltype(&wl_display_prepare_read) leseVor = nullptr;
    decltype(&wl_display_read_events) lies = nullptr;
    decltype(&wl_display_cancel_read) leseNicht = nullptr;
    decltype(&wl_display_flush) sende = nullptr;
    decltype(&wl_display_get_error) fehler = nullptr;
    decltype(&wl_proxy_marshal) anfrage = nullptr;
    decltype(&wl_proxy_marshal_constructor) erzeuge = nullptr;
    decltype(&wl_proxy_marshal_constructor_versioned) erzeugeVersion = nullptr;
    decltype(&wl_proxy_add_listener) hoere = nullptr;
    decltype(&wl_proxy_destroy) zerstoere = nullptr;
    const wl_interface* registry = nullptr;
    const wl_interface* seat = nullptr;
    const wl_interface* keyboard = nullptr;

    static const Wl* geladen() {
        static const Wl w = [] {
            Wl f;
            const auto lade = lader("libwayland-client.so.0");
            const bool alle = lade(f.verbinde, "wl_display_connect") && lade(f.fd, "wl_display_get_fd") &&
                              lade(f.rundlauf, "wl_display_roundtrip") &&
                              lade(f.verteile, "wl_display_dispatch_pending") &&
                              lade(f.leseVor, "wl_display_prepare_read") && lade(f.lies, "wl_display_read_events") &&
                              lade(f.leseNicht, "wl_display_cancel_read") && lade(f.sende, "wl_display_flush") &&
                              lade(f.fehler, "wl_display_get_error") && lade(f.anfrage, "wl_proxy_marshal") &&
                              lade(f.erzeuge, "wl_proxy_marshal_constructor") &&
                              lade(f.erzeugeVersion, "wl_proxy_marshal_constructor_versioned") &&
                              lade(f.hoere, "wl_proxy_add_listener") && lade(f.zerstoere, "wl_proxy_destroy") &&
                              lade(f.registry, "wl_registry_interface") && lade(f.seat, "wl_seat_interface") &&
                              lade(f.keyboard, "wl_keyboard_interface");
            if (!alle) f.verbinde = nullptr;
            return f;
        }();
        return w.verbinde ? &w : nullptr;
    }
};

wl_proxy* alsProxy(void* p) { return static_cast<wl_proxy*>(p); }

// The compositor's keyboard map, read through a Wayland connection of our own: the toolkit's
// copy is not to be had, and the compositor sends every client the map of the keyboard in use,
// anew whenever that changes. Every lookup first takes in what has come meanwhile; a map that
// does not have the keysym Qt reported may be one behind, and a round trip brings the newer one.
// The connection is kept for the life of the process.
class WaylandTastatur {
public:
    void ergaenze(Tasteninfo& t) {
        std::lock_guard sperre(mutex_);
        if (!bereit()) return;
        nimmEreignisse();
        if (!belegung_ || (t.nativeVirtualKey != 0 && !belegung_->fuehrt(t.nativeScanCode, t.nativeVirtualKey)))
            rundlauf();
        if (belegung_ && w_->fehler(d_) == 0) belegung_->ergaenze(t);
    }

private:
    bool bereit() {
        if (versucht_) return d_ != nullptr && w_->fehler(d_) == 0;
        versucht_ = true;
        w_ = Wl::geladen();
        if (!w_) return false;
        // The compositor named in the environment, as the toolkit found it.
        d_ = w_->verbinde(nullptr);
        if (!d_) return false;
        auto* registry = w_->erzeuge(alsProxy(d_), WL_DISPLAY_GET_REGISTRY, w_->registry, nullptr);
        if (!registry) return false;
        w_->hoere(registry, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&registryHoerer)),
                  this);
        // The seats, then their capabilities, then the keyboard's map.
        for (int i = 0; i < 3; ++i) rundlauf();
        return w_->fehler(d_) == 0;
    }

    void rundlauf() {
        if (w_->fehler(d_) == 0) w_->rundlauf(d_);
    }

    // Dispatches what the compositor has sent, without waiting for more.
    void nimmEreignisse() {
        while (w_->leseVor(d_) != 0)
            if (w_->verteile(d_) < 0) return;
        w_->sende(d_);
        pollfd p{w_->fd(d_), POLLIN, 0};
        if (poll(&p, 1, 0) > 0)
            w_->lies(d_);
        else
            w_->leseNicht(d_);
        w_->verteile(d_);
    }

    void lasseTastatur() {
        if (!keyboard_) return;
        if (seatVersion_ >= 3) w_->anfrage(keyboard_, WL_KEYBOARD_RELEASE);
        w_->zerstoere(keyboard_);
        keyboard_ = nullptr;
        belegung_.reset();
    }

    // The first seat is the toolkit's too.
    static void global(void* daten, wl_registry* registry, std::uint32_t name, const char* schnittstelle,
                       std::uint32_t version) {
        auto* self = static_cast<WaylandTastatur*>(daten);
        if (self->seat_ || std::strcmp(schnittstelle, "wl_seat") != 0) return;
        // Up to the version whose events the listener knows.
        self->seatVersion_ = version < 5 ? version : 5;
        self->seatName_ = name;
        self->seat_ = self->w_->erzeugeVersion(alsProxy(registry), WL_REGISTRY_BIND, self->w_->seat, self->seatVersion_,
                                               name, self->w_->seat->name, self->seatVersion_, nullptr);
        if (self->seat_)
            self->w_->hoere(self->seat_, reinterpret_cast<void (**)(void)>(const_cast<wl_seat_listener*>(&seatHoerer)),
                            self);
    }
    static void globalWeg(void* daten, wl_registry*, std::uint32_t name) {
        auto* self = static_cast<WaylandTastatur*>(daten);
        if (!self->seat_ || name != self->seatName_) return;
        self->lasseTastatur();
        self->w_->zerstoere(self->seat_);
        self->seat_ = nullptr;
    }
    static void faehigkeiten(void* daten, wl_seat*, std::uint32_t faehig) {
        auto* self = static_cast<WaylandTastatur*>(daten);
        // Asking a seat without a keyboard for one is a protocol error.
        const bool tastatur = (faehig & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (tastatur && !self->keyboard_) {
            self->keyboard_ = self->w_->erzeuge(self->seat_, WL_SEAT_GET_KEYBOARD, self->w_->keyboard, nullptr);
            if (self->keyboard_)
                self->w_->hoere(self->keyboard_,
                                reinterpret_cast<void (**)(void)>(const_cast<wl_keyboard_listener*>(&tastaturHoerer)),
                                self);
        } else if (!tastatur) {
            self->lasseTastatur();
        }
    }
    static void seatName(void*, wl_seat*, const char*) {}
    static void karte(void* daten, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t groesse) {
        auto* self = static_cast<WaylandTastatur*>(daten);
        self->belegung_.reset();
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && groesse > 0) {
            // Private: from version 7 of the seat the compositor may hand out a read-only file.
            void* m = mmap(nullptr, groesse, PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                const auto* text = static_cast<const char*>(m);
                self->belegung_ = Tastenbelegung::lies(std::string_view(text, strnlen(text, groesse)));
                munmap(m, groesse);
            }
        }
        close(fd);
    }
    // Our connection has no surface, so the focused client's events never come here.
    static void betreten(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void verlassen(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void taste(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
    static void modifikatoren(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                              std::uint32_t) {}
    static void wiederholung(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    static constexpr wl_registry_listener registryHoerer{global, globalWeg};
    static constexpr wl_seat_listener seatHoerer{faehigkeiten, seatName};
    static constexpr wl_keyboard_listener tastaturHoerer{karte, betreten,      verlassen,
                                                         taste, modifikatoren, wiederholung};

    std::mutex mutex_;
    bool versucht_ = false;
    const Wl* w_ = nullptr;
    wl_display* d_ = nullptr;
    wl_proxy* seat_ = nullptr;
    std::uint32_t seatName_ = 0;
    std::uint32_t seatVersion_ = 0;
    wl_proxy* keyboard_ = nullptr;
    std::unique_ptr<Tastenbelegung> belegung_;
};

} // namespace

void wayland::ergaenze(Tasteninfo& t) {
    // Synthetic events carry no keycode.
    if (t.nativeScanCode < 8) return;
    static WaylandTastatur tastatur;
    tastatur.ergaenze(t);
}

#else

std::unique_ptr<Tastenbelegung> Tastenbelegung::lies(std::string_view) { return nullptr; }
Tastenbelegung::~Tastenbelegung() = default;
bool Tastenbelegung::fuehrt(std::uint32_t, std::uint32_t) const { return false; }
void Tastenbelegung::ergaenze(Tasteninfo&) const {}
void wayland::ergaenze(Tasteninfo&) {}

#endif

} // namespace wirkpult::tastenplattform
