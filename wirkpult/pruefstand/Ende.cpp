// The bench's end: the routine is let come to an end, and nothing is destroyed while a thread
// the bench knows of may still use it (Pruefstand.hpp says what is kept).
#include <mutex>
#include <utility>
#include <vector>

#include "wirkpult/pruefstand/Hand.hpp"
#include "wirkpult/pruefstand/Kern.hpp"

namespace wirkpult::bank {

namespace {

// The events the end gives to placings (a tap, a Return, by turns) before it leaves the routine
// waiting in the next one: as many placings as pauses return at once at the end.
constexpr int abschiedsEingaben = 2 * Uhrwerk::abschiedsPausen;

// ---- what is kept until the process ends ----------------------------------------------------

struct Halde {
    std::mutex m;
    std::vector<std::unique_ptr<Wirkpult>> pulte;
    std::vector<std::unique_ptr<Ereignisfaden>> faeden;
};

Halde& halde() {
    static Halde* const h = new Halde;
    return *h;
}

template <class T>
void bewahre(std::vector<std::unique_ptr<T>> Halde::*liste, std::unique_ptr<T> p) {
    if (!p) return;
    auto& h = halde();
    std::lock_guard l(h.m);
    (h.*liste).push_back(std::move(p));
}

} // namespace

// The stopwatch stops, so that its loops end when they wake, and every sleeper wakes; from
// now on the sleeps of the routine and the event thread return at once.
void halteAn(Wirkpult& wp, Kern& k) {
    {
        std::lock_guard l(wp.uhrSperre);
        wp.TimerLaeuft.store(false);
    }
    std::lock_guard l(k.m);
    k.beginneAbschied();
}

// The routine gets until frist to finish, or until it sleeps for good (Uhrwerk::Abschied); a
// placing it waits for gets a tap at cell (1, 1), then a Return, and so on by turns, each once
// the one before is handled, up to abschiedsEingaben.
void lasseAuslaufen(Teile& t, const std::shared_ptr<Kern>& kern, Uhrzeit::time_point frist) {
    Kern& k = *kern;
    bool tippen = true;
    for (int eingaben = 0;;) {
        const bool platz = t.wp->Mal->WartetAufPlatzierung();
        Sperre l(k.m);
        if (k.routineFrei() || k.routineVerharrt || Uhrzeit::now() >= frist) return;
        if (platz && k.offen == 0) {
            // A routine that places for ever waits on in its next placing, as in a pause.
            if (eingaben++ == abschiedsEingaben) return;
            l.unlock();
            if (tippen) {
                // A primary button left down by the test is released there instead.
                Hand hand(t);
                if (!t.eingang->Unten(Geste::Knopf::Primaer)) hand.druck(1, 1, Geste::Knopf::Primaer);
                hand.los(1, 1, Geste::Knopf::Primaer);
            } else {
                // A Return left held by the test stays held.
                const std::uint32_t ort = tastenort("Return");
                const bool gehalten = t.eingang->TasteUnten(ort);
                t.eingang->TasteRunter(ort, "Return", false, Zustellung::Brett);
                if (!gehalten) t.eingang->TasteHoch(ort);
            }
            tippen = !tippen;
            continue;
        }
        const auto stand = k.aenderung;
        k.cv.wait_for(l, nachsehen, [&] { return k.aenderung != stand; });
    }
}

// Frees what no thread can use any more and keeps the rest until the process ends: the
// routine's thread is joined once it has returned, the event thread once it is idle (waited
// for until frist, or until it sleeps for good), and the board only when both are gone and
// no thread of the routine's own that slept on the clock is left.
void gibFrei(Teile& t, Kern& k, Uhrzeit::time_point frist) {
    bool routineFrei, ereignisFrei, eigene;
    {
        Sperre l(k.m);
        k.cv.wait_until(l, frist, [&] { return k.offen == 0 || k.ereignisVerharrt; });
        routineFrei = k.routineFrei();
        ereignisFrei = k.offen == 0;
        eigene = k.eigeneFaedenLeben();
        k.abschied = Uhrwerk::Abschied::Vorbei;
    }
    if (routineFrei && t.faden.joinable()) t.faden.join();
    if (ereignisFrei) t.ereignisse.reset(); // joins the idle event thread

    if (!routineFrei || !ereignisFrei || eigene) {
        if (t.faden.joinable()) t.faden.detach();
        bewahre(&Halde::faeden, std::move(t.ereignisse));
        bewahre(&Halde::pulte, std::move(t.wp));
        return;
    }
    // Only stopwatch display loops can still reach the board object now; there was one if the
    // stopwatch ever started (the bench's clock gives every start a monotonic reading).
    Wirkpult& wp = *t.wp;
    bool gelaufen;
    {
        std::lock_guard l(wp.uhrSperre);
        wp.TimerLaeuft.store(false);
        gelaufen = wp.Startzeit.HatMono;
    }
    if (!gelaufen) {
        t.wp.reset();
        return;
    }
    // A loop reads only the stopwatch's fields and the time label; the rest goes now.
    wp.Mal.reset();
    wp.LabelText.reset();
    bewahre(&Halde::pulte, std::move(t.wp));
}

} // namespace wirkpult::bank
