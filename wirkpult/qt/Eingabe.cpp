#include "Eingabe.hpp"

#include <QTimer>

#include <algorithm>
#include <chrono>

#include "Brettplattform.hpp"
#include "Tastenname.hpp"

namespace wirkpult {

namespace {
// How long a release waits for the press of a repetition behind it.
constexpr std::chrono::milliseconds wiederholungsPause{25};
} // namespace

bool Umschalter::IstKurzwahltaste(int qtKey) noexcept {
    switch (qtKey) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

bool Umschalter::eventFilter(QObject*, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        Beobachte(*static_cast<QKeyEvent*>(e));
        break;
    case QEvent::WindowDeactivate:
        Vergiss();
        break;
    default:
        break;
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

Tastenstand::Tastenstand(std::shared_ptr<Malflaeche> mal, std::shared_ptr<Ereignisfaden> faden)
    : mal_(std::move(mal)), faden_(std::move(faden)) {}

bool Tastenstand::eventFilter(QObject*, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
        druck(*static_cast<QKeyEvent*>(e));
        break;
    case QEvent::KeyRelease:
        los(*static_cast<QKeyEvent*>(e));
        break;
    case QEvent::WindowDeactivate:
        AlleLos();
        break;
    default:
        break;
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

void Tastenstand::druck(const QKeyEvent& e) {
    const std::uint32_t ort = ortVon(e);
    for (Taste& t : gehalten_) {
        if (t.ort != ort) continue;
        t.losZug = 0; // a repetition: the release before it was none
        return;
    }
    if (e.isAutoRepeat()) return;
    auto name = tastenname(e);
    if (!name) return;
    gehalten_.push_back({ort, *name, 0});
    melde(*name, true);
}

void Tastenstand::los(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return;
    const std::uint32_t ort = ortVon(e);
    const auto t = std::find_if(gehalten_.begin(), gehalten_.end(), [&](const Taste& x) { return x.ort == ort; });
    if (t == gehalten_.end()) return;
    if (!brettplattform::wiederholungAlsPaar()) {
        melde(t->name, false);
        gehalten_.erase(t);
        return;
    }
    // The press of a repetition comes right behind its release; a real release has none.
    t->losZug = ++zaehler_;
    QTimer::singleShot(wiederholungsPause, this, [this, ort, zug = t->losZug] {
        const auto u = std::find_if(gehalten_.begin(), gehalten_.end(), [&](const Taste& x) { return x.ort == ort; });
        if (u == gehalten_.end() || u->losZug != zug) return;
        melde(u->name, false);
        gehalten_.erase(u);
    });
}

void Tastenstand::AlleLos() {
    for (const Taste& t : gehalten_) melde(t.name, false);
    gehalten_.clear();
}

void Tastenstand::melde(const std::string& name, bool unten) {
    faden_->Schicke([mal = mal_, name, unten] { mal->tasteGehalten(name, unten); });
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
