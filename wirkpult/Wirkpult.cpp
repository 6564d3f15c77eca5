#include "Wirkpult.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <random>
#include <system_error>
#include <thread>

#include "Brettbild.hpp"
#include "Ganzzahl.hpp"
#include "Meldung.hpp"
#include "flaeche/Innen.hpp"
#include "Zoomregel.hpp"

namespace wirkpult {

// --- Operations for user routines: plain forwarding to the surface ---

void Wirkpult::WillTasteninfo(std::shared_ptr<TastaturInterface> o) { Mal->WillTasteninfo(std::move(o)); }
void Wirkpult::Abwischen() { Mal->Abwischen(); }
std::shared_ptr<Rechteck> Wirkpult::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    return Mal->NeuesRechteck(x, y, b, h);
}
std::shared_ptr<Kreis> Wirkpult::NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    return Mal->NeuerKreis(x, y, r);
}
std::shared_ptr<Text> Wirkpult::NeuerText(std::int64_t x, std::int64_t y, std::string text) {
    return Mal->NeuerText(x, y, std::move(text));
}

std::string Wirkpult::String() const { return "String WP "; }

// --- Operations for learners ---

std::shared_ptr<Punkt> Wirkpult::NeuerPunkt(std::int64_t x, std::int64_t y) { return Mal->NeuerPunkt(x, y); }
std::shared_ptr<Linie> Wirkpult::NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return Mal->NeueLinie(x1, y1, x2, y2);
}
void Wirkpult::Hinzu(std::shared_ptr<Geo> o) { Mal->Hinzu(std::move(o)); }
void Wirkpult::LoescheObjekt(const std::shared_ptr<Geo>& o) { Mal->LoescheObjekt(o); }
void Wirkpult::VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y) {
    Mal->VerschiebeObjektNach(o, x, y);
}
std::shared_ptr<VollesRechteck> Wirkpult::NeuesVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b,
                                                              std::int64_t h) {
    return Mal->NeuesVollesRechteck(x, y, b, h);
}
std::shared_ptr<VollerKreis> Wirkpult::NeuerVollerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    return Mal->NeuerVollerKreis(x, y, r);
}
std::shared_ptr<Mittelkreis> Wirkpult::NeuerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    return Mal->NeuerMittelkreis(mx, my, r);
}
std::shared_ptr<VollerMittelkreis> Wirkpult::NeuerVollerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    return Mal->NeuerVollerMittelkreis(mx, my, r);
}
void Wirkpult::AendereText(const std::shared_ptr<Text>& t, std::string text) { Mal->AendereText(t, std::move(text)); }
std::shared_ptr<Geo> Wirkpult::ObjektBei(std::int64_t x, std::int64_t y) const { return Mal->ObjektBei(x, y); }
void Wirkpult::Male(std::int64_t x, std::int64_t y) { Mal->Male(x, y); }
void Wirkpult::MaleLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    Mal->MaleLinie(x1, y1, x2, y2);
}
void Wirkpult::MaleKreis(std::int64_t mx, std::int64_t my, std::int64_t r) { Mal->MaleKreis(mx, my, r); }
void Wirkpult::StoppeZeichnen() { Mal->SetZeichnen(false); }
void Wirkpult::StarteZeichnen() { Mal->SetZeichnen(true); }
std::int64_t Wirkpult::Textlaenge(const std::string& text) const { return Mal->Textlaenge(text); }
std::shared_ptr<Verschiebbar> Wirkpult::NeuesElementHinzu(std::string name, std::shared_ptr<Geo> o,
                                                          std::shared_ptr<MausInterface> empfaenger) {
    return Mal->NeuesElementHinzu(std::move(name), std::move(o), std::move(empfaenger));
}
std::shared_ptr<Punkt> Wirkpult::NeuerPunktInteraktiv() { return Mal->NeuerPunktInteraktiv(); }
std::shared_ptr<Linie> Wirkpult::NeueLinieInteraktiv() { return Mal->NeueLinieInteraktiv(); }
std::shared_ptr<Kreis> Wirkpult::NeuerKreisInteraktiv() { return Mal->NeuerKreisInteraktiv(); }
std::shared_ptr<Rechteck> Wirkpult::NeuesRechteckInteraktiv() { return Mal->NeuesRechteckInteraktiv(); }
std::shared_ptr<Text> Wirkpult::NeuerTextInteraktiv() { return Mal->NeuerTextInteraktiv(); }

void Wirkpult::WillMausinfo(std::shared_ptr<ZeigerInterface> o) { Mal->WillMausinfo(std::move(o)); }
std::int64_t Wirkpult::MausX() const noexcept { return Mal->MausX(); }
std::int64_t Wirkpult::MausY() const noexcept { return Mal->MausY(); }
bool Wirkpult::MausGedrueckt() const noexcept { return Mal->MausGedrueckt(); }
bool Wirkpult::TasteGehalten(const std::string& name) const { return Mal->TasteGehalten(name); }
bool Wirkpult::TasteGetippt(const std::string& name) { return Mal->TasteGetippt(name); }
Klick Wirkpult::MausGeklickt() { return Mal->MausGeklickt(); }
void Wirkpult::EigenesRad(bool an) { Mal->EigenesRad(an); }

// One snapshot of the cells, so that the picture is one moment of the board.
bool Wirkpult::SpeichereBild(const std::string& pfad) {
    if (!Mal) return false;
    try {
        auto s = std::make_unique<Malflaeche::Schnappschuss>();
        Mal->Schnappe(*s);
        return bilddatei::speichereZellen(s->Zellen, pfad);
    } catch (const std::bad_alloc&) {
        return false; // no memory for the snapshot
    }
}

void Wirkpult::TextZeigen(const std::string& text) {
    // The label is set once before the routine starts and hands the text on to the window's
    // thread itself.
    if (LabelText) LabelText->SetText(text);
}

void Wirkpult::meldeAusnahme(const std::string& wo, const std::string& was) {
    ++ausnahmen_;
    const std::string text = "Ausnahme in " + wo + ": " + was;
    melde("Ausnahme in " + wo, text);
    TextZeigen(text);
}

void Wirkpult::Pause(std::int64_t ms) {
    if (ms <= 0) return;
    const std::int64_t ns = ganz::saettige(ganz::i128{ms} * 1'000'000);
    std::shared_ptr<UhrInterface> u;
    {
        std::lock_guard<std::mutex> l(uhrSperre);
        u = uhr;
    }
    u->Schlafe(std::chrono::nanoseconds(ns));
}

// --- Random numbers ---

namespace {

// The process-wide generator. It is never destroyed: user routines and listeners may still
// draw from their threads while the process winds down.
struct Zufallsquelle {
    std::mutex sperre;
    std::mt19937_64 gen;
};

Zufallsquelle& zufallsquelle() {
    static Zufallsquelle* const q = new Zufallsquelle;
    return *q;
}

} // namespace

void SaeeZufall(std::uint64_t seed) {
    auto& q = zufallsquelle();
    std::lock_guard<std::mutex> l(q.sperre);
    q.gen.seed(seed);
}

float zufallsBruch() {
    std::uint64_t r;
    {
        auto& q = zufallsquelle();
        std::lock_guard<std::mutex> l(q.sperre);
        r = q.gen();
    }
    // The top 24 bits fill a float's mantissa exactly: multiples of 2^-24 in [0, 1 - 2^-24].
    // (The library's float distributions may round up to 1.)
    return static_cast<float>(r >> 40) * 0x1p-24f;
}

std::int64_t Wirkpult::Zufall(std::int64_t start, std::int64_t ende) {
    const float f = zufallsBruch();
    // ende - start exactly, as the whole 64-bit range of both is allowed.
    const float faktor = static_cast<float>(ganz::i128{ende} - start);
    // Product and sum are rounded to single precision one at a time; the volatile store keeps
    // the compiler from fusing them into one multiply-add.
    volatile float produkt = f * faktor;
    const float summe = produkt + static_cast<float>(start);
    // Rounded down, not toward zero, so that a negative start gives start .. ende - 1 as well
    // (toward zero would fold the step below 0 onto 0). For start >= 0 the two agree. Beyond
    // 2^24 single precision rounds, so a result may lie a rounding step outside that span;
    // the ends of the 64-bit range saturate.
    return ganz::kappe(std::floor(summe));
}

// --- Zoom ---

void Wirkpult::zoomAendern(const std::string& s) {
    const std::optional<double> i = zoomWert(s, Zoom.load());
    const bool angenommen = i && zoomErlaubt(*i);
    if (angenommen) {
        // In range, so the narrowing is well defined.
        const float z = static_cast<float>(*i);
        Zoom.store(z);
        if (Mal) Mal->Zoom.store(z);
    }
    const std::shared_ptr<ZoomfeldInterface> feld = Mal ? Mal->innen().zoomfeld() : nullptr;
    // When the text changes, the field calls this handler again with it, before SetText
    // returns: the zoom then settles on the value of its one-decimal text, or, if that text
    // lies out of range (29.99 shows as 30.0), keeps the value typed.
    if (feld) feld->SetText(zoomText(Zoom.load()));
    if (angenommen && Fenster) Fenster->InhaltAuffrischen();
}

// --- Stopwatch ---

namespace {

constexpr std::chrono::milliseconds uhrTakt{400};

// The label text for an elapsed time: the whole seconds modulo 10 000 as four digits.
std::string uhrText(std::int64_t ns) {
    // A clock that ran backwards (wall-clock readings only) shows zero rather than a minus
    // sign. The whole seconds are taken exactly; a double would round up in the last
    // nanosecond before a full second once the elapsed time passes 2^24 s (194 days).
    const std::int64_t s = ns > 0 ? ns / 1'000'000'000 : 0;
    const std::string t = "000" + std::to_string(s);
    return t.substr(t.size() - 4);
}

} // namespace

void Wirkpult::StarteUhr() {
    std::uint64_t lauf = 0;
    bool laeuftSchon;
    {
        std::lock_guard<std::mutex> l(uhrSperre);
        laeuftSchon = TimerLaeuft.load();
        if (!laeuftSchon) {
            Startzeit = uhr->Jetzt();
            TimerLaeuft.store(true);
            lauf = ++uhrLauf_;
        }
    }
    if (laeuftSchon) {
        // Already running. A console that is missing or full changes nothing for the caller.
        std::fputs("Versuch laufenden Timer zu starten\n", stdout);
        std::fflush(stdout);
        return;
    }
    // The board object outlives every loop: it is never destroyed while the process runs.
    try {
        std::thread([this, lauf] { uhrLaeuft(lauf); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the stopwatch still measures, only the label stands still.
    }
}

std::int64_t Wirkpult::StoppeUhr() {
    TimerLaeuft.store(false);
    return vergangeneMs();
}

std::int64_t Wirkpult::LeseUhr() { return vergangeneMs(); }

std::int64_t Wirkpult::vergangeneMs() {
    Zeitpunkt start;
    std::shared_ptr<UhrInterface> u;
    {
        std::lock_guard<std::mutex> l(uhrSperre);
        start = Startzeit;
        u = uhr;
    }
    return dauerNs(start, u->Jetzt()) / 1'000'000;
}

void Wirkpult::uhrLaeuft(std::uint64_t lauf) {
    std::shared_ptr<UhrInterface> u;
    {
        std::lock_guard<std::mutex> l(uhrSperre);
        u = uhr;
    }
    for (;;) {
        {
            // Test and write under one lock: a loop that a stop and a new start have
            // overtaken ends here, and no start can slip in between its test and its write.
            // The label only hands the text on to the toolkit, so this never waits long.
            std::lock_guard<std::mutex> l(uhrSperre);
            if (!TimerLaeuft.load() || lauf != uhrLauf_) return;
            const std::string text = uhrText(dauerNs(Startzeit, u->Jetzt()));
            if (LabelTime) LabelTime->SetText(text);
        }
        u->Schlafe(uhrTakt);
    }
}

} // namespace wirkpult
