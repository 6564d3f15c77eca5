#include "Seite.hpp"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/flaeche/Innen.hpp"

namespace wirkpult::web {

namespace {

// How long a paint tries to take the surface's state, and when it tries again after that: a
// routine redrawing without a pause never holds up the page for longer.
constexpr std::chrono::microseconds schnappGeduld{4000};
constexpr int nochmalNachMs = 8;

// The canvas's bytes are R, G, B, A: as little-endian words black and white are these.
constexpr std::uint32_t schwarzPixel = 0xff000000u | (Schwarz >> 8) * 0x010101u;
constexpr std::uint32_t weissPixel = 0xff000000u | (Weiss >> 8) * 0x010101u;

void fuehreAus(void* p) {
    std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(p));
    (*f)();
}

// A size in units as whole device pixels (one each): rounded half up, NaN and less than 0 as 0,
// and held to what a canvas can have.
int ganzePixel(float v) {
    if (!(v > 0)) return 0;
    return static_cast<int>(std::min(std::floor(static_cast<double>(v) + 0.5), 16384.0));
}

} // namespace

bool istHauptfaden() { return emscripten_is_main_browser_thread(); }

void imHauptfaden(std::function<void()> f) {
    auto* p = new std::function<void()>(std::move(f));
    if (istHauptfaden())
        emscripten_async_call(fuehreAus, p, 0);
    else
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, fuehreAus, p);
}

// ---- the canvas --------------------------------------------------------------------------

Brettansicht::Brettansicht(std::shared_ptr<Malflaeche> mal) : mal_(std::move(mal)), anstoss_([this] { male(); }) {}

void Brettansicht::Auffrischen() {
    verlangt_.store(true);
    anstoss_.Stosse();
}

void Brettansicht::AllesAuffrischen() {
    ganz_.store(true);
    Auffrischen();
}

Masse Brettansicht::Groesse() const {
    std::lock_guard l(sperre_);
    return groesse_;
}
Ort Brettansicht::Lage() const {
    std::lock_guard l(sperre_);
    return lage_;
}
bool Brettansicht::Sichtbar() const {
    std::lock_guard l(sperre_);
    return sichtbar_;
}

void Brettansicht::SetzeGroesse(Masse m) {
    {
        std::lock_guard l(sperre_);
        groesse_ = {static_cast<float>(ganzePixel(m.W)), static_cast<float>(ganzePixel(m.H))};
    }
    AllesAuffrischen();
}

void Brettansicht::SetzeLage(Ort o) {
    {
        std::lock_guard l(sperre_);
        lage_ = o;
    }
    imHauptfaden([o] { MAIN_THREAD_EM_ASM({ wirkpultSeite.lage($0, $1); }, o.X, o.Y); });
}

void Brettansicht::SetzeSichtbar(bool an) {
    {
        std::lock_guard l(sperre_);
        sichtbar_ = an;
    }
    imHauptfaden([an] { MAIN_THREAD_EM_ASM({ wirkpultSeite.sichtbar($0); }, an); });
}

void Brettansicht::male() {
    const bool verlangt = verlangt_.exchange(false);
    bool ganz = ganz_.exchange(false) || !synchron_;
    const Masse g = Groesse();
    const int b = ganzePixel(g.W), h = ganzePixel(g.H);
    if (b != breite_ || h != hoehe_) {
        breite_ = b;
        hoehe_ = h;
        bild_.assign(static_cast<std::size_t>(b) * static_cast<std::size_t>(h), weissPixel);
        EM_ASM({ wirkpultSeite.groesse($0, $1); }, b, h);
        ganz = true;
    }
    if (!verlangt && !ganz) return;
    // One moment's cells and zoom: all of them the first time, then the changed ones alone. A
    // surface busy for longer than a share of a frame is tried again shortly; a picture that
    // must be computed whole (a new zoom or size) is then computed from the moment before.
    Bereich geaendert;
    bool frisch = mal_->innen().versucheSchnappe(rechnung_, schnappGeduld, synchron_ ? &geaendert : nullptr);
    if (!frisch) {
        verlangt_.store(true);
        if (ganz) ganz_.store(true);
        emscripten_async_call([](void* p) { static_cast<Brettansicht*>(p)->anstoss_.Stosse(); }, this, nochmalNachMs);
        if (!ganz || !synchron_) return;
    } else {
        synchron_ = true;
    }
    if (b == 0 || h == 0) return;
    const float zoom = rechnung_.zoom();
    if (zoom != bildZoom_) ganz = true; // every pixel may show another cell
    bildZoom_ = zoom;
    if (ganz) {
        zeige({0, 0, b - 1, h - 1});
    } else {
        // Part by part where cells took another value: the edges of a shape that moved.
        const Bereich* teile = rechnung_.geaenderteTeile();
        for (std::size_t i = 0; i < rechnung_.geaenderteTeileAnzahl(); ++i) zeige(rechnung_.pixelVon(teile[i], b, h));
    }
    if (!gemalt_ && frisch) {
        gemalt_ = true;
        EM_ASM({ wirkpultSeite.erstesBild(); });
    }
}

void Brettansicht::zeige(const Bildrechnung::Pixel& teil) {
    if (teil.leer()) return;
    rechnung_.fuelle(bild_.data(), static_cast<std::size_t>(breite_), breite_, hoehe_, schwarzPixel, weissPixel, teil);
    const int x0 = std::max(teil.x0, 0), y0 = std::max(teil.y0, 0);
    const int x1 = std::min(teil.x1, breite_ - 1), y1 = std::min(teil.y1, hoehe_ - 1);
    if (x0 > x1 || y0 > y1) return;
    EM_ASM({ wirkpultSeite.male($0, $1, $2, $3, $4, $5); }, bild_.data(), breite_, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// ---- the labels --------------------------------------------------------------------------

SchildAnbindung::SchildAnbindung(int welches, std::string anfang)
    : welches_(welches), text_(std::move(anfang)), anstoss_([this] { zeige(); }) {}

std::string SchildAnbindung::Text() const {
    std::lock_guard l(sperre_);
    return text_;
}

void SchildAnbindung::SetText(const std::string& s) {
    {
        std::lock_guard l(sperre_);
        if (s == text_) return; // shown already, or about to be
        text_ = s;
    }
    if (istHauptfaden()) return zeige(); // at once, as a widget's text changes
    anstoss_.Stosse();
}

void SchildAnbindung::zeige() {
    std::string t = Text();
    EM_ASM({ wirkpultSeite.schild($0, UTF8ToString($1, $2)); }, welches_, t.data(), t.size());
}

// ---- the zoom field ----------------------------------------------------------------------

std::string ZoomfeldAnbindung::Text() const {
    std::lock_guard l(sperre_);
    return text_;
}

void ZoomfeldAnbindung::Geaendert(const std::string& s) {
    {
        std::lock_guard l(sperre_);
        text_ = s;
    }
    if (OnChanged) OnChanged(s);
}

void ZoomfeldAnbindung::SetText(const std::string& s) {
    if (!istHauptfaden()) {
        imHauptfaden([this, s] { SetText(s); });
        return;
    }
    if (s == Text()) return; // no change, no call
    EM_ASM({ wirkpultSeite.feldText(UTF8ToString($0, $1)); }, s.data(), s.size());
    Geaendert(s);
}

} // namespace wirkpult::web
