#include "Schild.hpp"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace wirkpult {

namespace {
constexpr int zeilenhoehe = 37; // every item of the bar
constexpr int rand = 12;        // text to edge, on either side
} // namespace

Schild::Schild(const QString& text, Qt::Alignment ausrichtung, QWidget* eltern)
    : QPushButton(eltern), ausrichtung_(ausrichtung) {
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [] {}); // a label's tap does nothing
    Zeige(text);
}

void Schild::Zeige(const QString& t) {
    klartext_ = t;
    // '&' would mark a shortcut letter on a button; a label shows it as it is.
    setText(QString(t).replace(QLatin1Char('&'), QLatin1String("&&")));
    setFixedSize(fontMetrics().horizontalAdvance(t) + 2 * rand, zeilenhoehe);
}

bool Schild::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        e->ignore();
        return false;
    default:
        return QPushButton::event(e);
    }
}

void Schild::paintEvent(QPaintEvent* e) {
    if (!(ausrichtung_ & Qt::AlignLeft)) {
        QPushButton::paintEvent(e);
        return;
    }
    // The button's frame as the style draws it, with the text placed at the leading edge.
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString t = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.drawItemText(rect().adjusted(rand, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   opt.palette, isEnabled(), t, QPalette::ButtonText);
}

SchildAnbindung::SchildAnbindung(Schild* schild, std::shared_ptr<Tor> tor)
    : schild_(schild), tor_(std::move(tor)), text_(schild->Klartext().toStdString()) {}

std::string SchildAnbindung::Text() const {
    std::lock_guard l(sperre_);
    return text_;
}

void SchildAnbindung::SetText(const std::string& s) {
    // Held across the hand-over, so that the GUI thread shows the texts in the order of text_.
    std::lock_guard l(sperre_);
    text_ = s;
    tor_->reiche(schild_, [sch = schild_, t = QString::fromStdString(s)] { sch->Zeige(t); });
}

} // namespace wirkpult
