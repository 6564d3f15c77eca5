#include "Zoomfeld.hpp"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <utility>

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

Zoomfeld::Zoomfeld(QWidget* eltern) : QLineEdit(eltern) {
    connect(this, &QLineEdit::textChanged, this, [this] { ++aenderungen_; });
}

template <class F>
void Zoomfeld::bearbeite(F&& f) {
    const QString vorher = text();
    const int cursor = cursorPosition();
    const std::uint64_t stand = aenderungen_;
    f();
    // Changed and changed back: the handler rejected the edit. (A key that only moves the
    // cursor changes no text and keeps its move.)
    if (aenderungen_ != stand && text() == vorher) setCursorPosition(cursor);
}

void Zoomfeld::einfuegen() {
    bearbeite([&] {
        if (!hasSelectedText() || isReadOnly()) return paste();
        const int anfang = selectionStart();
        del();
        setCursorPosition(anfang);
        paste();
    });
}

void Zoomfeld::keyPressEvent(QKeyEvent* e) {
    e->accept(); // keys the field does not use go nowhere else
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    bearbeite([&] {
        if (hasSelectedText() && !isReadOnly()) {
            if (fuegtEin(*e)) {
                const int anfang = selectionStart();
                del();
                setCursorPosition(anfang);
                insert(e->text());
                return;
            }
            if (e->matches(QKeySequence::Paste)) return einfuegen();
        }
        QLineEdit::keyPressEvent(e);
    });
    e->accept();
}

void Zoomfeld::mouseReleaseEvent(QMouseEvent* e) {
    bearbeite([&] { QLineEdit::mouseReleaseEvent(e); }); // the middle button pastes on X11
    fokusBeimLoslassen(this, *e);
}

QMenu* Zoomfeld::Menue() {
    QMenu* m = createStandardContextMenu();
    // The menu's paste goes through einfuegen; its other edits, like the keys, leave the cursor
    // where it was when the handler rejects them.
    for (QAction* a : m->actions()) {
        // Qt connects its menu by either kind of connection, depending on the version: each is
        // undone.
        const bool neueArt = disconnect(a, &QAction::triggered, this, &QLineEdit::paste);
        const bool alteArt = disconnect(a, SIGNAL(triggered()), this, SLOT(paste()));
        const bool alteArtMitWert = disconnect(a, SIGNAL(triggered(bool)), this, SLOT(paste()));
        if (neueArt || alteArt || alteArtMitWert) connect(a, &QAction::triggered, this, [this] { einfuegen(); });
    }
    struct Vorher {
        QString text;
        int cursor;
        std::uint64_t stand;
    };
    const auto vorher = std::make_shared<Vorher>(Vorher{text(), cursorPosition(), aenderungen_});
    // The menu tells of its choice before the action's own handler runs: look once all is done.
    connect(m, &QMenu::triggered, this, [this, vorher] {
        QMetaObject::invokeMethod(
            this,
            [this, vorher] {
                if (aenderungen_ != vorher->stand && text() == vorher->text) setCursorPosition(vorher->cursor);
            },
            Qt::QueuedConnection);
    });
    return m;
}

void Zoomfeld::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* m = Menue();
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->popup(e->globalPos());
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
