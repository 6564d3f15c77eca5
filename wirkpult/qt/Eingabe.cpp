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

} // namespace wirkpult
