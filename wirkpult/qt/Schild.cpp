#include "Schild.hpp"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace wirkpult {

namespace {
constexpr int zeilenhoehe = 37; // every item of the bar
constexpr int rand = 12;        // text to edge, on either side
// A label is never wider than a screen: what lies beyond this many characters is never seen,
// so a text of a million characters costs no more than one of this length.
constexpr qsizetype sichtbareZeichen = 1024;
// The longest text that is also the tooltip of a label that cuts it short.
constexpr qsizetype tooltipZeichen = 1000;
} // namespace

Schild::Schild(const QString& text, Qt::Alignment ausrichtung, QWidget* eltern)
    : QPushButton(eltern), ausrichtung_(ausrichtung) {
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(zeilenhoehe);
    connect(this, &QPushButton::clicked, this, [] {}); // a label's tap does nothing
    Zeige(text);
}

void Schild::Zeige(const QString& t) {
    if (t == klartext_ && !anzeige_.isNull()) return;
    klartext_ = t;
    anzeige_ = t.left(sichtbareZeichen);
    // '&' would mark a shortcut letter on a button; a label shows it as it is.
    setText(QString(anzeige_).replace(QLatin1Char('&'), QLatin1String("&&")));
    textbreite_ = fontMetrics().horizontalAdvance(anzeige_);
    setToolTip(hoechstbreite_ < QWIDGETSIZE_MAX && t.size() <= tooltipZeichen ? t : QString());
    updateGeometry();
    update();
}

void Schild::SetzeHoechstbreite(int b) {
    hoechstbreite_ = std::max(b, 2 * rand);
    setToolTip(klartext_.size() <= tooltipZeichen ? klartext_ : QString());
    updateGeometry();
}

QSize Schild::sizeHint() const { return {std::min(textbreite_ + 2 * rand, QWIDGETSIZE_MAX), zeilenhoehe}; }

QSize Schild::minimumSizeHint() const { return {std::min(textbreite_ + 2 * rand, hoechstbreite_), zeilenhoehe}; }

bool Schild::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: e->ignore(); return false;
    default: return QPushButton::event(e);
    }
}

void Schild::paintEvent(QPaintEvent*) {
    // The button's frame as the style draws it, then the text: at the leading edge or centred,
    // or, where the label is narrower than its text, cut short and from the leading edge.
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QRect innen = rect().adjusted(rand, 0, -rand, 0);
    QString t = anzeige_;
    QRect wo = ausrichtung_ & Qt::AlignLeft ? rect().adjusted(rand, 0, 0, 0) : rect();
    Qt::Alignment art = ausrichtung_ & Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter;
    if (textbreite_ > innen.width()) {
        t = fontMetrics().elidedText(anzeige_, Qt::ElideRight, innen.width());
        wo = innen;
        art = Qt::AlignLeft;
    }
    p.drawItemText(wo, art | Qt::AlignVCenter, opt.palette, isEnabled(), t, QPalette::ButtonText);
}

SchildAnbindung::SchildAnbindung(Schild* schild, std::shared_ptr<Tor> tor)
    : schild_(schild), tor_(std::move(tor)), stand_(std::make_shared<Stand>()) {
    stand_->text = schild->Klartext().toStdString();
    anstoss_ = Anstoss::Neu(tor_, schild_, [sch = schild_, st = stand_] {
        QString t;
        {
            std::lock_guard l(st->sperre);
            t = QString::fromStdString(st->text);
        }
        sch->Zeige(t);
    });
}

std::string SchildAnbindung::Text() const {
    std::lock_guard l(stand_->sperre);
    return stand_->text;
}

void SchildAnbindung::SetText(const std::string& s) {
    {
        std::lock_guard l(stand_->sperre);
        if (s == stand_->text) return; // the label shows it already, or is about to
        stand_->text = s;
    }
    if (tor_->imGuiFaden()) {
        // On the GUI thread the label changes at once, as a widget's text does.
        if (tor_->offen()) schild_->Zeige(QString::fromStdString(s));
        return;
    }
    anstoss_->Stosse();
}

} // namespace wirkpult
