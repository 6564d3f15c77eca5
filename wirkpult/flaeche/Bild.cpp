// Reading the board for its picture: the render callback, and the snapshots of one moment's
// cells and zoom, whole or only where cells changed.
#include <algorithm>
#include <chrono>
#include <thread>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/flaeche/Wache.hpp"

namespace wirkpult {

using namespace flaeche;

std::uint16_t Malflaeche::zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t, std::int64_t) const {
    Innen& innen = *innen_;
    Wache w(innen, "zeichnen");
    if (!w) return Schwarz;
    return bildpunkt(*Matrix, Zoom.load(), xx, yy);
}

std::uint16_t zeichnenVon(const Malflaeche* m, std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h) {
    return m ? m->zeichnen(xx, yy, w, h) : Schwarz;
}

void Malflaeche::Schnappe(Schnappschuss& s) const {
    Innen& innen = *innen_;
    Wache w(innen, "Schnappe");
    if (!w) return;
    s.Zellen = *Matrix;
    s.Zoom = Zoom.load();
}

void Malflaeche::Innen::schnappe(Bildrechnung& r) {
    Wache w(*this, "Schnappe");
    if (!w) return;
    r.uebernimm(*m.Matrix, m.Zoom.load());
}

bool Malflaeche::Innen::versucheSchnappe(Bildrechnung& r, std::chrono::microseconds geduld, Bereich* geaendert) {
    if (haeltSperre(this)) return false;
    // The others see the flag before they next take the lock and wait until it is down again,
    // so a routine that redraws without a pause cannot keep the painting out.
    vorrang_.fetch_add(1, std::memory_order_relaxed);
    const auto frist = std::chrono::steady_clock::now() + geduld;
    std::unique_lock l(m.sperre, std::defer_lock);
    while (!l.try_lock()) {
        if (std::chrono::steady_clock::now() >= frist) break;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    vorrang_.fetch_sub(1, std::memory_order_relaxed);
    if (!l.owns_lock()) return false;
    std::lock_guard n(neuSperre_);
    if (geaendert) {
        *geaendert = r.uebernimm(*m.Matrix, m.Zoom.load(), neu_, seitFrisch_);
    } else {
        r.uebernimm(*m.Matrix, m.Zoom.load());
    }
    neu_ = Bereich{};
    return true;
}

bool Malflaeche::Innen::schnappeBis(wirkpult::Matrix& ziel, std::chrono::steady_clock::time_point frist) {
    if (flaeche::haeltSperre(this)) return false;
    std::unique_lock l(m.sperre, std::defer_lock);
    // At first by turns with the holder, as a routine that draws without a pause lets go only
    // for moments; then at a gentler pace.
    for (int versuch = 0; !l.try_lock(); ++versuch) {
        if (std::chrono::steady_clock::now() >= frist) return false;
        if (versuch < 10'000)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ziel = *m.Matrix;
    return true;
}

void Malflaeche::Innen::geaendertBisher(Bereich& b) const {
    std::lock_guard n(neuSperre_);
    b = neu_;
}

namespace {
std::int64_t jetztNs() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void Malflaeche::Innen::eingabeBeginnt() noexcept { eingabeSeit_.store(std::max<std::int64_t>(jetztNs(), 1)); }

void Malflaeche::Innen::eingabeEndet() {
    eingabeSeit_.store(0);
    // The painting that waited for the end is asked again (it looks once more in any case).
    if (eingabeErwartet_.exchange(false)) auffrischen();
    if (!ersatzFehlt_.exchange(false)) return;
    try {
        auto neu = std::make_shared<wirkpult::Matrix>();
        std::lock_guard l(ersatzSperre_);
        if (!ersatz_) ersatz_ = std::move(neu);
    } catch (...) {
        // No memory for it: the next wipe makes its matrix itself.
    }
}

bool Malflaeche::Innen::eingabeImGang(std::chrono::nanoseconds geduld) const noexcept {
    const std::int64_t seit = eingabeSeit_.load();
    if (seit == 0 || jetztNs() - seit >= geduld.count()) return false;
    eingabeErwartet_.store(true);
    // Ended meanwhile, perhaps before it could see the flag: then no waiting.
    return eingabeSeit_.load() == seit;
}

} // namespace wirkpult
