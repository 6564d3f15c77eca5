#include "wirkpult/pruefstand/Bankuhr.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "wirkpult/Ganzzahl.hpp"

namespace wirkpult {

using ganz::i128;

namespace {

// The wall reading of the clock counts its readings from here (see BankUhr::Jetzt).
constexpr std::int64_t wandBasis = 1'700'000'000;

// Tells the clocks a thread slept on when the thread ends: a stopwatch loop that the clock
// woke may end instead of sleeping again, and a thread of the routine's own no longer needs
// the board. The clocks are listed by thread in one table, not in the thread's own storage:
// MinGW frees a thread's thread_local storage before the destructors of the objects in it run,
// so the destructor below reads nothing of its object. The table is never destroyed, as
// threads may end while the process winds down.
struct Fadenliste {
    std::mutex m;
    std::unordered_map<std::thread::id, std::vector<std::shared_ptr<Uhrwerk>>> werke;
};
Fadenliste& fadenliste() {
    static Fadenliste* const l = new Fadenliste;
    return *l;
}

struct Abmelder {
    ~Abmelder() {
        const auto id = std::this_thread::get_id();
        std::vector<std::shared_ptr<Uhrwerk>> werke;
        {
            Fadenliste& l = fadenliste();
            std::lock_guard g(l.m);
            if (auto it = l.werke.find(id); it != l.werke.end()) {
                werke = std::move(it->second);
                l.werke.erase(it);
            }
        }
        for (const auto& w : werke) w->fadenEnde(id);
    }
};
thread_local Abmelder abmelder;

void meldeFaden(const std::shared_ptr<Uhrwerk>& w) {
    [[maybe_unused]] const Abmelder* const beimEnde = &abmelder; // made, and so destroyed, for this thread
    Fadenliste& l = fadenliste();
    std::lock_guard g(l.m);
    auto& werke = l.werke[std::this_thread::get_id()];
    if (std::find(werke.begin(), werke.end(), w) == werke.end()) werke.push_back(w);
}

} // namespace

// ---- the state ------------------------------------------------------------------------------

Uhrwerk::Rolle Uhrwerk::rolleVon(std::thread::id id) const {
    if (id == routineFaden) return Rolle::Routine;
    if (id == ereignisFaden) return Rolle::Ereignis;
    return Rolle::Andere;
}

bool Uhrwerk::anzeige(const Schlaefer& s) const { return s.rolle == Rolle::Andere && anzeigeFaeden.count(s.faden); }
bool Uhrwerk::eigener(const Schlaefer& s) const { return s.rolle == Rolle::Andere && !anzeigeFaeden.count(s.faden); }

bool Uhrwerk::eigeneFaedenLeben() const {
    return std::any_of(andereFaeden.begin(), andereFaeden.end(),
                       [&](std::thread::id id) { return !anzeigeFaeden.count(id); });
}

void Uhrwerk::wecke(Schlaefer& s) {
    s.wach = true;
    switch (s.rolle) {
    case Rolle::Routine: routineSchlaeft = false; break;
    case Rolle::Ereignis: ereignisSchlaeft = false; break;
    case Rolle::Andere:
        if (abschied == Abschied::Nein) geweckt.insert(s.faden);
        break;
    }
}

void Uhrwerk::weckeFaellige() {
    std::erase_if(schlaefer, [&](Schlaefer* s) {
        if (s->wecken > jetztNs) return false;
        wecke(*s);
        return true;
    });
    geaendert();
}

bool Uhrwerk::anzeigenRuhig(bool uhrLaeuft, std::int64_t startLesung) const {
    return geweckt.empty() && (!uhrLaeuft || labelLesung > startLesung);
}

void Uhrwerk::beginneAbschied() {
    abschied = Abschied::Geht;
    for (Schlaefer* s : schlaefer)
        if (!eigener(*s)) wecke(*s);
    schlaefer.clear(); // the routine's own threads wait on, for a wake-up that never comes
    geaendert();
}

bool Uhrwerk::abschiedsPause(Rolle r) {
    if (r != Rolle::Andere && abschied == Abschied::Geht) {
        int& n = r == Rolle::Routine ? routinePausen : ereignisPausen;
        if (n < abschiedsPausen) {
            ++n;
            return true;
        }
    }
    if (r == Rolle::Routine) routineVerharrt = true;
    if (r == Rolle::Ereignis) ereignisVerharrt = true;
    geaendert();
    return false;
}

std::int64_t Uhrwerk::zielIn(std::int64_t ms) {
    std::lock_guard l(m);
    return ganz::saettige(i128{jetztNs} + i128{ms} * 1'000'000);
}

bool Uhrwerk::schritt(std::int64_t ziel) {
    std::lock_guard l(m);
    // A display loop only rewrites its label, so up to the next wake-up of anyone else it is
    // woken once, at the last of its passes in between.
    std::int64_t horizont = ziel;
    for (const Schlaefer* s : schlaefer)
        if (!anzeige(*s)) horizont = std::min(horizont, s->faellig);
    std::optional<std::int64_t> naechster;
    for (Schlaefer* s : schlaefer) {
        s->wecken = s->faellig;
        if (anzeige(*s) && s->faellig < horizont)
            s->wecken = ganz::saettige(s->faellig + (i128{horizont} - s->faellig) / s->dauer * s->dauer);
        if (s->wecken <= ziel && (!naechster || s->wecken < *naechster)) naechster = s->wecken;
    }
    if (!naechster) {
        jetztNs = std::max(jetztNs, ziel);
        geaendert();
        return false;
    }
    jetztNs = std::max(jetztNs, *naechster);
    weckeFaellige();
    return true;
}

void Uhrwerk::labelGeschrieben() {
    std::lock_guard l(m);
    const auto id = std::this_thread::get_id();
    labelLesung = lesungen;
    if (rolleVon(id) == Rolle::Andere) {
        anzeigeFaeden.insert(id);
        // Awake until it sleeps on the clock again (or ends): a clock moved before that would
        // be missed by its next pass, which counts its sleep from the moved time.
        if (abschied == Abschied::Nein) geweckt.insert(id);
    }
    geaendert();
}

void Uhrwerk::fadenEnde(std::thread::id id) {
    std::lock_guard l(m);
    geweckt.erase(id);
    andereFaeden.erase(id);
    anzeigeFaeden.erase(id);
    geaendert();
}

std::int64_t Uhrwerk::lesungBei(const Zeitpunkt& z) noexcept { return ganz::minusWrap(z.WandSek, wandBasis); }

// ---- the clock ------------------------------------------------------------------------------

Zeitpunkt BankUhr::Jetzt() {
    std::lock_guard l(w_->m);
    ++w_->lesungen;
    Zeitpunkt z;
    // The monotonic reading is the clock's time. The wall reading, never used when both
    // instants have a monotonic one, counts the readings instead, so that the reading a
    // stopwatch start stored can be told from later ones.
    z.WandSek = ganz::plusWrap(wandBasis, w_->lesungen);
    z.HatMono = true;
    z.MonoNs = w_->jetztNs;
    w_->geaendert();
    return z;
}

void BankUhr::Schlafe(std::chrono::nanoseconds d) {
    const std::int64_t ns = d.count();
    if (ns <= 0) return;
    Uhrwerk& w = *w_;
    std::unique_lock l(w.m);
    const auto id = std::this_thread::get_id();
    const Uhrwerk::Rolle r = w.rolleVon(id);
    if (r == Uhrwerk::Rolle::Andere) {
        // Known from now on, until it ends: at the end the bench keeps the board for it.
        w.geweckt.erase(id);
        w.andereFaeden.insert(id);
        meldeFaden(w_);
    }
    if (w.abschied != Uhrwerk::Abschied::Nein) {
        if (w.abschiedsPause(r)) return;
        for (;;) w.cv.wait(l); // until the process ends
    }
    Uhrwerk::Schlaefer s;
    s.faellig = ganz::saettige(i128{w.jetztNs} + ns);
    s.dauer = ns;
    s.rolle = r;
    s.faden = id;
    w.schlaefer.push_back(&s);
    if (r == Uhrwerk::Rolle::Routine) w.routineSchlaeft = true;
    if (r == Uhrwerk::Rolle::Ereignis) w.ereignisSchlaeft = true;
    w.geaendert();
    w.cv.wait(l, [&] { return s.wach; });
}

} // namespace wirkpult
