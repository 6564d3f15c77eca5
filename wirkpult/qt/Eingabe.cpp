#include "Eingabe.hpp"

namespace wirkpult {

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

void fokusBeimLoslassen(QWidget* greifer, const QMouseEvent& e) {
    QWidget* fenster = greifer->window();
    const QPoint p = greifer->mapTo(fenster, e.position().toPoint());
    QWidget* ziel = fenster->rect().contains(p) ? fenster->childAt(p) : nullptr;
    while (ziel && !(ziel->isEnabled() && (ziel->focusPolicy() & Qt::ClickFocus)))
        ziel = ziel == fenster ? nullptr : ziel->parentWidget();
    (ziel ? ziel : fenster)->setFocus(Qt::MouseFocusReason);
}

void Geste::Druck(Knopf k, bool drueber) {
    if (k == Knopf::Primaer) primaerDrueber_ = drueber;
    if (k == Knopf::Sekundaer) sekundaerDrueber_ = drueber;
}

std::vector<Geste::Folge> Geste::Bewegung(bool gehalten) {
    if (!gehalten) return {};
    gezogen_ = true;
    return {Folge::Zieh};
}

std::vector<Geste::Folge> Geste::Loslassen(Knopf k, bool drueber) {
    std::vector<Folge> f;
    if (k == Knopf::Anderer) return f;
    const bool nachZug = gezogen_;
    gezogen_ = false;
    if (nachZug) f.push_back(Folge::ZiehEnde);
    if (k == Knopf::Primaer && primaerDrueber_ && drueber) f.push_back(Folge::Tap);
    if (!nachZug && k == Knopf::Sekundaer && sekundaerDrueber_ && drueber) f.push_back(Folge::TapSekundaer);
    if (k == Knopf::Primaer) primaerDrueber_ = false;
    if (k == Knopf::Sekundaer) sekundaerDrueber_ = false;
    return f;
}

} // namespace wirkpult
