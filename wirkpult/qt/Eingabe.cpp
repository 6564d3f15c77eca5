#include "Eingabe.hpp"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "wirkpult/Stufen.hpp"

#include "Eingabeplattform.hpp"
#include "Fenster.hpp"
#include "Tastenbenennung.hpp"

namespace wirkpult {

namespace {
// How long a release waits for the press of a repetition behind it.
constexpr std::chrono::milliseconds wiederholungsPause{25};
// How long a key is held at least before the window system repeats it (its repeat delay is
// some 200 to 600 ms).
constexpr std::chrono::milliseconds wiederholungsBeginn{100};
// How long a press waits at most for its listeners (Ereignisfaden::WarteKurz): a game's move
// takes a tenth of it; a listener that takes longer is shown when it asks for a refresh.
constexpr std::chrono::microseconds zuhoeren{300};
} // namespace

bool Umschalter::IstKurzwahltaste(int qtKey) noexcept {
    switch (qtKey) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return true;
    default: return false;
    }
}

bool Umschalter::eventFilter(QObject*, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: Beobachte(*static_cast<QKeyEvent*>(e)); break;
    case QEvent::WindowDeactivate: Vergiss(); break;
    default: break;
    }
    return false;
}

void Umschalter::Beobachte(const QKeyEvent& e) {
    if (!IstKurzwahltaste(e.key())) return;
    const auto taste = std::make_tuple(e.key(), e.nativeScanCode(), e.nativeVirtualKey());
    if (e.type() == QEvent::KeyPress)
        gehalten_.insert(taste);
    else if (e.type() == QEvent::KeyRelease && !e.isAutoRepeat())
        gehalten_.erase(taste);
}

bool Umschalter::Kurzwahl(const QKeyEvent& e) const {
    // The flags still count: a modifier pressed before the window had the keyboard is seen
    // only there.
    return !gehalten_.empty() || IstKurzwahltaste(e.key()) ||
           (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

Tastatur::Tastatur(std::shared_ptr<Eingang> eingang, std::shared_ptr<Umschalter> umschalter, QWidget* fenster,
                   QWidget* brett, std::shared_ptr<Ereignisfaden> faden, std::function<void()> zeige)
    : eingang_(std::move(eingang)), umschalter_(std::move(umschalter)), fenster_(fenster), brett_(brett),
      faden_(std::move(faden)), zeige_(std::move(zeige)) {}

bool Tastatur::nativeEventFilter(const QByteArray& art, void* ereignis, qintptr*) {
    if (!faden_ || !eingabeplattform::tastendruck(art, ereignis)) return false;
    // Only while this window is the active one and no other widget of it (the zoom field) takes
    // the keys.
    if (QApplication::activeWindow() != fenster_) return false;
    const QWidget* fokus = QApplication::focusWidget();
    if (fokus && fokus != fenster_ && fokus != brett_) return false;
    faden_->Bereite();
    return false;
}

bool Tastatur::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: druck(o, *static_cast<QKeyEvent*>(e)); break;
    case QEvent::KeyRelease: los(o, *static_cast<QKeyEvent*>(e)); break;
    case QEvent::WindowDeactivate: AlleLos(); break;
    default: break;
    }
    return false;
}

namespace {
std::uint32_t ortVon(const QKeyEvent& e) {
    // The scan code names the key's place, whatever Shift makes of its character; synthetic
    // events have none, then Qt's code stands for it (apart from the scan codes' range).
    return e.nativeScanCode() != 0 ? e.nativeScanCode() : 0x80000000u ^ static_cast<std::uint32_t>(e.key());
}
} // namespace

bool Tastatur::istWiederholung(QObject* ziel, const QKeyEvent& e) {
    if (ziel != brett_) return e.isAutoRepeat();
    // A repetition's pair comes only for a key held past the window system's repeat delay: a
    // key pressed again just after a quick tap (a test's keys, whose server time may stand
    // still meanwhile) carries the release's timestamp too, and is a press of its own.
    const bool paar = eingabeplattform::wiederholungAlsPaar() && losgelassen_.gueltig && losgelassen_.lange &&
                      e.timestamp() == losgelassen_.zeit && e.key() == losgelassen_.taste &&
                      e.nativeScanCode() == losgelassen_.code;
    losgelassen_.gueltig = false;
    // Either mark is a guess from the timestamps: a program may press a key again within the
    // millisecond of its release. That key is up again by the time the press is read, a
    // repeating one is still held.
    const bool wiederholung = (e.isAutoRepeat() || paar) && eingabeplattform::nochUnten(e);
    const std::uint32_t ort = ortVon(e);
    if (!wiederholung) {
        std::erase_if(unten_, [ort](const Unten& u) { return u.ort == ort; });
        unten_.push_back({ort, std::chrono::steady_clock::now()});
    }
    return wiederholung;
}

Zustellung Tastatur::zustellung(QObject* ziel, const QKeyEvent& e) const {
    if (ziel == brett_) return Zustellung::Brett; // Control combinations included
    // The window: the keys that no widget holds, but for those that move the focus (Tab and
    // Shift+Tab) and the shortcuts (any key while Control, Alt or Super is held, and
    // Shift+Delete / Shift+Insert). A key that a focused widget let pass goes nowhere.
    const auto* f = static_cast<const Fenster*>(fenster_);
    if (ziel != fenster_ || f->HatFokusWidget()) return Zustellung::Keine;
    const int k = e.key();
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return Zustellung::Keine;
    if (umschalter_->Kurzwahl(e)) return Zustellung::Keine;
    if ((k == Qt::Key_Delete || k == Qt::Key_Insert) && (e.modifiers() & Qt::ShiftModifier)) return Zustellung::Keine;
    return Zustellung::Fenster;
}

void Tastatur::druck(QObject* ziel, const QKeyEvent& e) {
    stufen::merke(stufen::Stufe::QtTaste);
    zuletzt_ = &e;
    zuletztWiederholung_ = istWiederholung(ziel, e);
    const std::uint32_t ort = ortVon(e);
    // A press right behind a release of its key: that release was a repetition's.
    std::erase_if(wartend_, [ort](const Warten& w) { return w.ort == ort; });
    auto name = tastenname(e);
    if (!name) return;
    stufen::merke(stufen::Stufe::Benannt);
    const bool geschickt = eingang_->TasteRunter(ort, *name, zuletztWiederholung_, zustellung(ziel, e));
    stufen::merke(stufen::Stufe::Geschickt);
    if (!geschickt || !faden_) return;
    faden_->WarteKurz(zuhoeren);
    // What the listeners asked of the board (their refresh request) at once, ahead of the events
    // behind this one.
    if (zeige_) zeige_();
}

void Tastatur::los(QObject* ziel, const QKeyEvent& e) {
    if (ziel == brett_) {
        const std::uint32_t ort = ortVon(e);
        const auto u = std::find_if(unten_.begin(), unten_.end(), [ort](const Unten& x) { return x.ort == ort; });
        const bool lange = u != unten_.end() && std::chrono::steady_clock::now() - u->seit >= wiederholungsBeginn;
        // (The entry stays: a repetition's release looks like a real one, and the press behind it
        // keeps the key's first press time; a new press starts it anew.)
        losgelassen_ = {true, e.timestamp(), e.key(), e.nativeScanCode(), lange};
    }
    if (e.isAutoRepeat()) return;
    const std::uint32_t ort = ortVon(e);
    if (!eingang_->TasteUnten(ort)) return;
    if (!eingabeplattform::wiederholungAlsPaar()) return eingang_->TasteHoch(ort);
    // The press of a repetition comes right behind its release; a real release has none.
    const std::uint64_t zug = ++zaehler_;
    std::erase_if(wartend_, [ort](const Warten& w) { return w.ort == ort; });
    wartend_.push_back({ort, zug});
    QTimer::singleShot(wiederholungsPause, this, [this, ort, zug] {
        const auto da = std::find_if(wartend_.begin(), wartend_.end(), [&](const Warten& w) { return w.ort == ort; });
        if (da == wartend_.end() || da->zug != zug) return;
        wartend_.erase(da);
        eingang_->TasteHoch(ort);
    });
}

void Tastatur::AlleLos() {
    wartend_.clear();
    eingang_->AlleTastenLos();
}

void fokusBeimLoslassen(QWidget* greifer, const QMouseEvent& e) {
    QWidget* fenster = greifer->window();
    const QPoint p = greifer->mapTo(fenster, e.position().toPoint());
    QWidget* ziel = fenster->rect().contains(p) ? fenster->childAt(p) : nullptr;
    while (ziel && !(ziel->isEnabled() && (ziel->focusPolicy() & Qt::ClickFocus)))
        ziel = ziel == fenster ? nullptr : ziel->parentWidget();
    (ziel ? ziel : fenster)->setFocus(Qt::MouseFocusReason);
}

} // namespace wirkpult
