/*
 * Hands work to the event thread and keeps the count of it that waits for rest go by.
 */
#include "wirkpult/pruefstand/Kern.hpp"

namespace wirkpult::bank {

void schickeAn(Teile& t, const std::shared_ptr<Kern>& k, std::function<void()> f) {
    t.ruht = false;
    Ereignisfaden& faden = *t.ereignisse;
    {
        // Counted before Schicke, or a wait could see offen at 0 with f still to run.
        std::lock_guard l(k->m);
        ++k->offen;
        k->geaendert();
    }
    faden.Schicke([k, f = std::move(f)] {
        std::exception_ptr fehler;
        try {
            f();
        } catch (...) {
            fehler = std::current_exception();
        }
        // Under one lock, so whoever sees offen fall also finds the exception's message.
        std::lock_guard l(k->m);
        k->merke(fehler);
        --k->offen;
        k->geaendert();
    });
}

std::string geduldText(std::chrono::milliseconds d) { return std::to_string(d.count()) + " ms"; }

} // namespace wirkpult::bank
