/*
 * Builds a board with its surface, then moves the window's parts into it, which needs wp.Mal to
 * exist already; seeding the random generator stands apart from both.
 */
#include "Brettbau.hpp"

#include <chrono>
#include <string>

#include "Malflaeche.hpp"
#include "flaeche/Innen.hpp"
#include "Wirkpult.hpp"

namespace wirkpult {

std::unique_ptr<Wirkpult> neuesBrett() {
    auto wp = std::make_unique<Wirkpult>();
    wp->Mal = NewMalflaeche();
    wp->TimerLaeuft = false;
    wp->Zoom = 1.0f;
    return wp;
}

void verdrahte(Wirkpult& wp, Brettteile teile) {
    if (teile.raster) wp.Mal->SetzeRaster(std::move(teile.raster));
    wp.Fenster = std::move(teile.fenster);
    if (teile.zoomfeld) {
        // The board object outlives its zoom field: neither is freed while the other is used.
        teile.zoomfeld->OnChanged = [p = &wp](const std::string& s) { p->zoomAendern(s); };
        // The handler is set before this, as teile.zoomfeld is given away here.
        wp.Mal->SetzeZoomfeld(std::move(teile.zoomfeld));
    }
    wp.LabelTime = std::move(teile.zeit);
    wp.LabelText = std::move(teile.text);
    wp.Mal->innen().setzeAusnahmeziel(
        [p = &wp, weiter = std::move(teile.beiAusnahme)](const std::string& wo, const std::string& was) {
            p->meldeAusnahme(wo, was);
            if (weiter) weiter(wo, was);
        });
    // Without a new clock the present one stays, whereas window and labels are overwritten even by
    // null.
    if (teile.uhr) {
        std::lock_guard l(wp.uhrSperre);
        wp.uhr = std::move(teile.uhr);
    }
}

std::uint64_t zeitsaat() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // One nanosecond before 1970 counts as -1 and becomes 2^64 - 1.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(ns));
}

// A given seed of 0 is used; only an empty optional takes the time.
void saeeZumStart(std::optional<std::uint64_t> saat) { SaeeZufall(saat ? *saat : zeitsaat()); }

} // namespace wirkpult
