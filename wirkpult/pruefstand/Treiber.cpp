// The test bench's driver: it builds the board, starts the routine, waits for the board to
// rest, hands the test's input to the board's way in and reads the board back. Its parts are in
// this folder: the shared state (Kern), the stand-ins for the window's parts, the hand
// and keys, the comparisons and the end.
#include "wirkpult/Pruefstand.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "wirkpult/Absturz.hpp"
#include "wirkpult/Brettbild.hpp"
#include "wirkpult/Brettbau.hpp"
#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/pruefstand/Hand.hpp"
#include "wirkpult/pruefstand/Kern.hpp"
#include "wirkpult/pruefstand/Stellvertreter.hpp"
#include "wirkpult/pruefstand/Vergleich.hpp"

namespace wirkpult {

using namespace bank;
using ganz::i128;

namespace {

using namespace std::chrono_literals;

// The benches alive that Zufallsstart seeded: while there is one, a bench started without a
// seed leaves the process-wide generator as it is, so the seeded one's numbers repeat.
std::atomic<int> gesaeteBaenke{0};

// The longest way a drag takes step by step.
constexpr i128 meisteZugschritte = 1024;
constexpr auto hoechsteGeduld = std::chrono::milliseconds(std::chrono::hours(24));

} // namespace

std::ostream& operator<<(std::ostream& o, const Zelle& z) { return o << '(' << z.X << ", " << z.Y << ')'; }

// ---- building and ending ----------------------------------------------------------------

Pruefstand::Pruefstand(Routine routine) : kern_(std::make_shared<Kern>()), teile_(std::make_unique<Teile>()) {
    // A crash of the routine fails the test with the window's message; before the capture of
    // standard output, whose crash handler hands this one the signal after its own work.
    absturz::fangeAb();
    Teile& t = *teile_;
    t.routine = std::move(routine);
    t.wp = neuesBrett();
    Brettteile teile;
    teile.zoomfeld = std::make_shared<BankZoomfeld>();
    teile.zeit = std::make_shared<BankLabel>(zeitAnfang, kern_);
    teile.text = std::make_shared<BankLabel>(textAnfang, nullptr);
    teile.uhr = std::make_shared<BankUhr>(kern_);
    // What the board catches of user code during input (a listener, a receiver, a shape).
    teile.beiAusnahme = [k = kern_](const std::string&, const std::string& was) {
        std::lock_guard l(k->m);
        k->ausnahmen.push_back(was);
        k->geaendert();
    };
    verdrahte(*t.wp, std::move(teile));

    t.ereignisse = std::make_unique<Ereignisfaden>();
    t.eingang = std::make_unique<Eingang>(t.wp->Mal,
                                          [&t, k = kern_](std::function<void()> f) { schickeAn(t, k, std::move(f)); });
    // The event thread's id, to tell its sleeps from the routine's.
    schicke([k = kern_] {
        std::lock_guard l(k->m);
        k->ereignisFaden = std::this_thread::get_id();
    });
    t.ausgabeAb = Ausgabefang::eins().an();
}

// Nothing is destroyed while a thread may still use it (Pruefstand.hpp says what is kept).
Pruefstand::~Pruefstand() {
    const auto frist = Uhrzeit::now() + abschiedsfrist;
    halteAn(*teile_->wp, *kern_);
    lasseAuslaufen(*teile_, kern_, frist);
    gibFrei(*teile_, *kern_, frist);
    Ausgabefang::eins().ab();
    if (teile_->gesaet) gesaeteBaenke.fetch_sub(1);
}

// ---- the start ----------------------------------------------------------------------------

void Pruefstand::Zufallsstart(std::uint64_t seed) {
    if (!teile_->gesaet) gesaeteBaenke.fetch_add(1);
    teile_->gesaet = true;
    if (teile_->gestartet)
        SaeeZufall(seed);
    else
        teile_->saat = seed;
}

void Pruefstand::Start() {
    Teile& t = *teile_;
    if (t.gestartet) return;
    Ruf ruf(t);
    if (t.saat || gesaeteBaenke.load() == 0) saeeZumStart(t.saat);
    {
        // Before the thread exists, which may be done before this line would come after it.
        std::lock_guard l(kern_->m);
        kern_->lauf = Lauf::Laeuft;
        kern_->geaendert();
    }
    try {
        t.faden = std::thread([k = kern_, f = t.routine, wp = t.wp.get()] {
            absturz::gibNotstapel();
            {
                std::lock_guard l(k->m);
                k->routineFaden = std::this_thread::get_id();
            }
            std::exception_ptr fehler;
            try {
                if (f) f(wp);
            } catch (...) {
                fehler = std::current_exception();
            }
            std::lock_guard l(k->m);
            k->merke(fehler);
            k->lauf = Lauf::Fertig;
            k->geaendert();
        });
    } catch (...) {
        std::lock_guard l(kern_->m);
        kern_->lauf = Lauf::Wartet;
        throw; // no thread to spare: the start can be tried again
    }
    t.gestartet = true;
    t.routine = nullptr;
    t.ruht = false;
}

// ---- waiting -------------------------------------------------------------------------------

void Pruefstand::Geduld(std::chrono::milliseconds d) {
    teile_->geduld = std::clamp(d, std::chrono::milliseconds::zero(), hoechsteGeduld);
}

bool Pruefstand::Warte() {
    Ruf ruf(*teile_);
    Start();
    return warteBis(Uhrzeit::now() + teile_->geduld);
}

bool Pruefstand::warteBis(Uhrzeit::time_point frist) {
    Wirkpult& wp = pult();
    Kern& k = *kern_;
    for (;;) {
        std::uint64_t stand;
        {
            std::lock_guard l(k.m);
            stand = k.aenderung;
        }
        const bool platz = wp.Mal->WartetAufPlatzierung();
        bool uhrLaeuft;
        std::int64_t startLesung;
        {
            std::lock_guard l(wp.uhrSperre);
            uhrLaeuft = wp.TimerLaeuft.load();
            startLesung = Uhrwerk::lesungBei(wp.Startzeit);
        }
        Sperre l(k.m);
        // Nothing changed while the three were read: they hold together with the rest.
        if (k.aenderung == stand && k.ruhig(platz, uhrLaeuft, startLesung)) {
            teile_->ruht = true;
            return true;
        }
        const auto jetzt = Uhrzeit::now();
        if (jetzt >= frist) {
            const std::string wer = k.unruhig(platz);
            l.unlock();
            teile_->ruht = false;
            if (teile_->geduld > std::chrono::milliseconds::zero())
                melde("Pruefstand:Geduld", "Pruefstand: das Brett kam in " + geduldText(teile_->geduld) +
                                               " (Geduld) nicht zur Ruhe: " + wer +
                                               " laeuft wohl in einer Schleife ohne Pause oder wartet auf eigene "
                                               "Weise (nicht in Pause oder einer interaktiven Form). Der Test geht "
                                               "mit dem Brett weiter, wie es gerade ist.");
            return false;
        }
        k.cv.wait_until(l, std::min(frist, jetzt + nachsehen), [&] { return k.aenderung != stand; });
    }
}

bool Pruefstand::Uhr(std::int64_t ms) {
    Ruf ruf(*teile_);
    Start();
    const auto frist = Uhrzeit::now() + teile_->geduld;
    if (!warteBis(frist)) return false;
    if (ms <= 0) return true;
    const std::int64_t ziel = kern_->zielIn(ms);
    while (kern_->schritt(ziel))
        if (!warteBis(frist)) return false;
    return true;
}

// ---- input ---------------------------------------------------------------------------------

void Pruefstand::schicke(std::function<void()> f) { schickeAn(*teile_, kern_, std::move(f)); }
// As on the focused board: the held state goes before the key's delivery, once; a press of a
// key that is held is delivered all the same (the bench's keys do not repeat by themselves).
void Pruefstand::halte(const std::string& name) {
    teile_->eingang->TasteRunter(tastenort(name), name, false, Zustellung::Brett);
}

void Pruefstand::lasseLos(const std::string& name) { teile_->eingang->TasteHoch(tastenort(name)); }

// Taste waits for the rest once, before the press: a listener that does not come to rest
// delays nothing, and its release follows it on the event thread all the same.
void Pruefstand::Taste(const std::string& name) {
    pruefeTaste("Taste", name);
    Ruf ruf(*teile_);
    Warte();
    halte(name);
    lasseLos(name);
}

void Pruefstand::TasteHalten(const std::string& name) {
    pruefeTaste("TasteHalten", name);
    Ruf ruf(*teile_);
    Warte();
    halte(name);
}

void Pruefstand::TasteLoslassen(const std::string& name) {
    pruefeTaste("TasteLoslassen", name);
    if (!gehalten(*teile_, name))
        throw std::logic_error("Pruefstand::TasteLoslassen(\"" + name +
                               "\"): die Taste ist nicht gehalten (TasteHalten fehlt)");
    Ruf ruf(*teile_);
    Warte();
    lasseLos(name);
}

void Pruefstand::MausDruecken(std::int64_t x, std::int64_t y, const std::string& knopf) {
    const Geste::Knopf k = knopfNamens("MausDruecken", knopf);
    pruefeKnopf(*teile_, "MausDruecken", k, false);
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).druck(x, y, k);
}

void Pruefstand::MausBewegen(std::int64_t x, std::int64_t y) {
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).gehe(x, y, true);
}

void Pruefstand::MausLoslassen(std::int64_t x, std::int64_t y, const std::string& knopf) {
    const Geste::Knopf k = knopfNamens("MausLoslassen", knopf);
    pruefeKnopf(*teile_, "MausLoslassen", k, true);
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).los(x, y, k);
}

void Pruefstand::Rad(std::int64_t schritte, std::int64_t x, std::int64_t y) {
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).rad(schritte, x, y);
}

void Pruefstand::Tippen(std::int64_t x, std::int64_t y) {
    pruefeKnopf(*teile_, "Tippen", Geste::Knopf::Primaer, false);
    Ruf ruf(*teile_);
    Warte();
    Hand hand(*teile_);
    hand.druck(x, y, Geste::Knopf::Primaer);
    hand.los(x, y, Geste::Knopf::Primaer);
}

void Pruefstand::Ziehen(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    pruefeKnopf(*teile_, "Ziehen", Geste::Knopf::Primaer, false);
    Ruf ruf(*teile_);
    Warte();
    Hand zeiger(*teile_);
    zeiger.druck(x0, y0, Geste::Knopf::Primaer);
    zeiger.gehe(x0, y0, true); // the first movement, within the pressed cell
    const i128 dx = i128{x1} - x0, dy = i128{y1} - y0;
    const i128 weite = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const i128 schritte = std::min(weite, meisteZugschritte);
    for (i128 i = 1; i <= schritte; ++i) {
        // Between the two ends, so within the 64-bit range.
        const auto x = static_cast<std::int64_t>(x0 + dx * i / schritte);
        const auto y = static_cast<std::int64_t>(y0 + dy * i / schritte);
        zeiger.gehe(x, y, true);
    }
    zeiger.los(x1, y1, Geste::Knopf::Primaer);
}

void Pruefstand::Zoom(const std::string& text) {
    Ruf ruf(*teile_);
    Warte();
    const auto feld = pult().Mal->innen().zoomfeld();
    schicke([feld, text] {
        if (feld) feld->SetText(text);
    });
}

// ---- reading -------------------------------------------------------------------------------

// The cells of one moment, through the surface's snapshot if it comes free in time: a shape
// whose drawing does not end holds the surface for good, and waiting for it would hang the test.
bool Pruefstand::zellen(Matrix& m, const char* wer, const char* sonst) {
    Ruf ruf(*teile_);
    Start();
    const auto frist = Uhrzeit::now() + teile_->geduld;
    warteBis(frist);
    if (pult().Mal->innen().schnappeBis(m, frist)) return true;
    melde("Pruefstand:belegt", std::string("Pruefstand::") + wer + ": das Brett blieb " + geduldText(teile_->geduld) +
                                   " (Geduld) lang belegt, wohl von einer Form, deren Zeichnen nicht endet; " + sonst);
    return false;
}

Matrix Pruefstand::Brett() {
    Matrix m;
    zellen(m, "Brett()", "gelesen wird ein leeres Brett.");
    return m;
}

std::string Pruefstand::AlsText(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const auto [links, rechts] = std::minmax(x0, x1);
    const auto [oben, unten] = std::minmax(y0, y1);
    const std::int64_t xa = std::max<std::int64_t>(links, 0), xe = std::min<std::int64_t>(rechts, Breite - 1);
    const std::int64_t ya = std::max<std::int64_t>(oben, 0), ye = std::min<std::int64_t>(unten, Hoehe - 1);
    Matrix m;
    zellen(m, "AlsText()", "gelesen wird ein leeres Brett.");
    std::string s;
    if (xa > xe || ya > ye) return s;
    s.reserve(static_cast<std::size_t>((xe - xa + 2) * (ye - ya + 1)));
    for (std::int64_t y = ya; y <= ye; ++y) {
        for (std::int64_t x = xa; x <= xe; ++x)
            s += m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] ? '#' : '.';
        s += '\n';
    }
    return s;
}

std::string Pruefstand::AlsText() { return AlsText(0, 0, Breite - 1, Hoehe - 1); }

std::vector<Zelle> Pruefstand::Zellen() {
    Matrix m;
    zellen(m, "Zellen()", "gelesen wird ein leeres Brett.");
    std::vector<Zelle> z;
    for (std::int64_t y = 0; y < Hoehe; ++y)
        for (std::int64_t x = 0; x < Breite; ++x)
            if (m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) z.push_back({x, y});
    return z;
}

std::string Pruefstand::ZeitLabel() {
    Ruf ruf(*teile_);
    Warte();
    return pult().LabelTime->Text();
}

std::string Pruefstand::TextLabel() {
    Ruf ruf(*teile_);
    Warte();
    return pult().LabelText->Text();
}

std::string Pruefstand::Ausgabe() {
    Ruf ruf(*teile_);
    Warte();
    if (teile_->ausgabeAb < 0)
        melde("Pruefstand:Ausgabe", "Pruefstand::Ausgabe(): die Standardausgabe wird nicht aufgefangen, Ausgabe() "
                                    "gibt \"\"; was die Routine ausgab, ging gleich in die echte Standardausgabe.");
    Ausgabefang& fang = Ausgabefang::eins();
    std::string s;
    for (const auto& [ab, bis] : teile_->strecken.bis(fang.stelle())) s += fang.lies(ab, bis);
    return s;
}

float Pruefstand::Zoomfaktor() {
    Ruf ruf(*teile_);
    Warte();
    return pult().Mal->Zoom.load();
}

bool Pruefstand::Fertig() {
    Ruf ruf(*teile_);
    Warte();
    std::lock_guard l(kern_->m);
    return kern_->lauf == Lauf::Fertig;
}

std::string Pruefstand::Ausnahme() {
    const std::vector<std::string> alle = Ausnahmen();
    std::string s;
    for (std::size_t i = 0; i < alle.size(); ++i) s += (i > 0 ? "\n" : "") + alle[i];
    return s;
}

std::vector<std::string> Pruefstand::Ausnahmen() {
    Ruf ruf(*teile_);
    Warte();
    std::lock_guard l(kern_->m);
    return kern_->ausnahmen;
}

bool Pruefstand::SpeichereBild(const std::string& pfad) {
    std::unique_ptr<Matrix> m;
    try {
        m = std::make_unique<Matrix>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return zellen(*m, "SpeichereBild()", "es wird kein Bild gespeichert.") && bilddatei::speichereZellen(*m, pfad);
}

bool Pruefstand::Vergleiche(const Matrix& erwartet, const std::string& name) {
    const Soll soll = sollAusMatrix(erwartet);
    auto ist = std::make_unique<Matrix>();
    zellen(*ist, "Vergleiche()", "verglichen wird ein leeres Brett.");
    return vergleicheMit(*ist, soll, name, false);
}

bool Pruefstand::Vergleiche(std::int64_t x, std::int64_t y, const std::string& erwartet, const std::string& name) {
    const Soll soll = sollAusText(x, y, erwartet, name);
    auto ist = std::make_unique<Matrix>();
    zellen(*ist, "Vergleiche()", "verglichen wird ein leeres Brett.");
    return vergleicheMit(*ist, soll, name, true);
}

Wirkpult* Pruefstand::Pult() const noexcept { return teile_->wp.get(); }
Wirkpult& Pruefstand::pult() const noexcept { return *teile_->wp; }

float Pruefstand::Zeigerort(std::int64_t zelle, float zoom) noexcept {
    const double mitte = static_cast<double>(zelle) + (zelle < 0 ? -0.5 : 0.5);
    const double p = mitte * static_cast<double>(zoom);
    if (!(p == p)) return 0.0f;
    constexpr double grenze = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(p, -grenze, grenze));
}

} // namespace wirkpult
