#include "Fenster.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace wirkpult {

Fenster::Fenster(std::shared_ptr<Tor> tor, std::shared_ptr<Umschalter> umschalter)
    : tor_(std::move(tor)), umschalter_(std::move(umschalter)) {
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

// The key filter (Tastatur) has told the board's way in of the key already.
void Fenster::keyPressEvent(QKeyEvent* e) { e->accept(); }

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

FensterAnbindung::FensterAnbindung(Fenster* fenster, std::shared_ptr<Tor> tor, std::shared_ptr<Ansichtslage> brett)
    : brett_(std::move(brett)), anstoss_(Anstoss::Neu(std::move(tor), fenster, [fenster] { fenster->update(); })) {}

void FensterAnbindung::InhaltAuffrischen() {
    // The board paints over its area itself, so a repaint of the window leaves it out.
    brett_->AllesAuffrischen();
    anstoss_->Stosse();
}

} // namespace wirkpult
