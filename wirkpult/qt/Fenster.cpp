#include "Fenster.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Tastenname.hpp"

namespace wirkpult {

Fenster::Fenster(std::shared_ptr<Tor> tor, std::shared_ptr<Ereignisfaden> faden, std::shared_ptr<Umschalter> umschalter)
    : tor_(std::move(tor)), faden_(std::move(faden)), umschalter_(std::move(umschalter)) {
    installEventFilter(umschalter_.get());
}

Fenster::~Fenster() { tor_->schliesse(); }

bool Fenster::HatFokusWidget() const {
    const QWidget* f = QApplication::focusWidget();
    return f && f != this && isAncestorOf(f);
}

void Fenster::fokusWeg() {
    // The window keeps the focus itself rather than none: on its next activation Qt would
    // otherwise hand the focus to the first widget of the focus chain.
    setFocus(Qt::MouseFocusReason);
}

void Fenster::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if (HatFokusWidget()) return; // a key that the focused widget let pass
    const int k = e->key();
    // Tab and Shift+Tab only move the focus (Qt has done that before this handler, if it could).
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return;
    // Shortcuts: any key while Control, Alt or Super is held, and Shift+Delete / Shift+Insert.
    if (umschalter_->Kurzwahl(*e)) return;
    if ((k == Qt::Key_Delete || k == Qt::Key_Insert) && (e->modifiers() & Qt::ShiftModifier)) return;
    if (!haken_) return;
    if (auto name = tastenname(*e)) faden_->Schicke([h = haken_, n = std::move(*name)] { h({n}); });
}

// Presses that reach the window fell on no widget that takes them: the insets, the gaps of
// the bar, the labels.
void Fenster::mousePressEvent(QMouseEvent* e) {
    e->accept();
    fokusWeg();
}

void Fenster::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    fokusWeg();
}

FensterAnbindung::FensterAnbindung(Fenster* fenster, std::shared_ptr<Tor> tor, std::shared_ptr<Brettlage> brett)
    : brett_(std::move(brett)), anstoss_(Anstoss::Neu(std::move(tor), fenster, [fenster] { fenster->update(); })) {}

void FensterAnbindung::InhaltAuffrischen() {
    // The board paints over its area itself, so a repaint of the window leaves it out.
    brett_->AllesAuffrischen();
    anstoss_->Stosse();
}

} // namespace wirkpult
