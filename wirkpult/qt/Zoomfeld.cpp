#include "Zoomfeld.hpp"

#include <QKeyEvent>

#include <algorithm>

#include "Eingabe.hpp"

namespace wirkpult {

namespace {

// Whether the field would insert the key's text (printable, no shortcut modifier).
bool fuegtEin(const QKeyEvent& e) {
    const QString t = e.text();
    if (t.isEmpty()) return false;
    if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

Zoomfeld::Zoomfeld(QWidget* eltern) : QLineEdit(eltern) {}

void Zoomfeld::keyPressEvent(QKeyEvent* e) {
    e->accept(); // keys the field does not use go nowhere else
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    if (hasSelectedText() && !isReadOnly()) {
        if (fuegtEin(*e)) {
            del();
            insert(e->text());
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            del();
            paste();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
    e->accept();
}

void Zoomfeld::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    fokusBeimLoslassen(this, *e);
}

ZoomfeldAnbindung::ZoomfeldAnbindung(Zoomfeld* feld, std::shared_ptr<Tor> tor)
    : feld_(feld), tor_(std::move(tor)), text_(feld->text().toStdString()) {
    QObject::connect(feld_, &QLineEdit::textChanged, feld_, [this](const QString& t) {
        std::string s = t.toStdString();
        {
            std::lock_guard l(sperre_);
            text_ = s;
        }
        if (OnChanged) OnChanged(s);
    });
}

std::string ZoomfeldAnbindung::Text() const {
    std::lock_guard l(sperre_);
    return text_;
}

void ZoomfeldAnbindung::SetText(const std::string& s) {
    // On the GUI thread this runs at once: a differing text calls OnChanged again before
    // SetText returns, as the zoom handler expects.
    tor_->reiche(feld_, [f = feld_, t = QString::fromStdString(s)] {
        const int p = f->cursorPosition();
        f->setText(t);
        f->setCursorPosition(std::min(p, static_cast<int>(t.size())));
    });
}

} // namespace wirkpult
