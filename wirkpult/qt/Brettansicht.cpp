#include "Brettansicht.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Stufen.hpp"

#include "Eingabeplattform.hpp"

namespace wirkpult {

namespace {

// How long a paint tries to take the surface's state, and when it tries again after that.
constexpr std::chrono::microseconds schnappGeduld{4000};
constexpr std::chrono::milliseconds nochmalNach{8};
// A change recorded over more cells than this is computed as soon as the refresh asks for it
// (see aktualisiere), a smaller one when its pixels are painted.
constexpr std::int64_t vielGeaendert = Breite * Hoehe / 4;
// Rows of a part that one drawing call takes at most (see paintEvent).
constexpr int bandHoehe = 48;
// How long a refresh waits at most for an input handler at work to finish (see aktualisiere).
constexpr std::chrono::milliseconds eingabeGeduld{2};

Geste::Knopf knopfVon(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return Geste::Knopf::Primaer;
    case Qt::RightButton: return Geste::Knopf::Sekundaer;
    case Qt::MiddleButton: return Geste::Knopf::Mitte;
    default: return Geste::Knopf::Anderer;
    }
}

Ort ortVon(QPointF p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

// The picture's pixels under a rectangle of the widget.
QRectF bereichImBild(const QRect& r, qreal dpr) {
    return {r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr};
}

} // namespace

int ganzeEinheiten(float v) noexcept {
    if (!(v == v)) return 0;
    // In double precision: a float cannot hold the halves near the limit.
    const double grenze = QWIDGETSIZE_MAX;
    return static_cast<int>(std::floor(std::clamp(static_cast<double>(v), -grenze, grenze) + 0.5));
}

int geraetepunkte(int einheiten, qreal dpr) noexcept {
    const double p = std::floor(static_cast<double>(einheiten) * dpr + 0.5);
    if (!(p > 0)) return 0; // also a NaN ratio
    return static_cast<int>(std::min(p, static_cast<double>(QWIDGETSIZE_MAX)));
}

Brettansicht::Brettansicht(std::shared_ptr<Malflaeche> mal, std::shared_ptr<Tor> tor, std::shared_ptr<Eingang> eingang,
                           std::shared_ptr<Umschalter> umschalter, QWidget* eltern)
    : QWidget(eltern), mal_(std::move(mal)), tor_(std::move(tor)), eingang_(std::move(eingang)),
      umschalter_(std::move(umschalter)), lage_(std::make_shared<Ansichtslage>()) {
    // Every pixel is painted from the picture, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    setMouseTracking(true); // the pointer's listeners hear it hover, too
    lage_->anstoss = Anstoss::Neu(tor_, this, [this] { aktualisiere(); });
}

// ---- picture ---------------------------------------------------------------------------

// A change of a few cells repaints (and sends to the window system) the few pixels that show
// them: the surface records where cells changed, a refresh asks for a repaint of the pixels
// those cells cover, and the paint computes just those pixels into the picture, from the
// changed cells alone taken over, and draws that part of it. Where the record spans much of the
// board, the refresh computes at once and asks for the pixels of the cells that took another
// value. A new zoom or size recomputes everything.

QRect Brettansicht::rechteckVon(const Bildrechnung::Pixel& p, qreal dpr) const {
    if (p.leer()) return {};
    // Whole units around the device pixels, for any pixel ratio.
    const int x0 = static_cast<int>(std::floor(p.x0 / dpr)), y0 = static_cast<int>(std::floor(p.y0 / dpr));
    const int x1 = static_cast<int>(std::ceil((p.x1 + 1) / dpr)), y1 = static_cast<int>(std::ceil((p.y1 + 1) / dpr));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)) & rect();
}

void Brettansicht::aktualisiere() {
    stufen::merke(stufen::Stufe::Aktualisiere);
    // A listener that has only just begun on the event thread (a wipe and the shapes drawn anew,
    // as the game does on a key) is let finish: its end asks again, and the picture shows its
    // changes together rather than first the wiped board. One that takes longer is shown as it
    // goes; the wait, over several handlers in a row too, lasts the patience at most.
    const auto jetzt = std::chrono::steady_clock::now();
    if (!wartetSeit_) wartetSeit_ = jetzt;
    if (jetzt - *wartetSeit_ < eingabeGeduld && mal_->innen().eingabeImGang(eingabeGeduld)) {
        stufen::merke(stufen::Stufe::AufEingabe);
        if (!nachschau_) {
            nachschau_ = true;
            QTimer::singleShot(eingabeGeduld, Qt::PreciseTimer, this, [this] {
                nachschau_ = false;
                aktualisiere();
            });
        }
        return;
    }
    wartetSeit_.reset();
    const qreal dpr = devicePixelRatioF();
    if (lage_->ganz.load() || !synchron_ || bild_.isNull() || mal_->Zoom.load() != bildZoom_ ||
        bild_.width() != geraetepunkte(width(), dpr) || bild_.height() != geraetepunkte(height(), dpr))
        return update();
    Bereich geaendert;
    mal_->innen().geaendertBisher(geaendert);
    // Nothing recorded: a computation since the request (for an earlier one) took the changes
    // over and asked for their pixels itself. Repainting the whole board for nothing would send
    // every pixel of it to the window system again.
    if (geaendert.leer()) return;
    if (geaendert.zellen() > vielGeaendert) {
        // A wipe or a full redraw marks the whole board, though most cells may come out as they
        // were: the picture is computed now, where cells took another value, and only that part
        // is repainted and sent to the window system, at once (behind the events that wait, the
        // paint would come a good while later).
        lage_->verlangt.store(false);
        return berechne(bild_.width(), bild_.height(), dpr, false, QRegion(), true);
    }
    const QRect r = rechteckVon(rechnung_.pixelVon(geaendert, bild_.width(), bild_.height()), dpr);
    if (!r.isEmpty()) update(r);
}

void Brettansicht::paintEvent(QPaintEvent* e) {
    stufen::merke(stufen::Stufe::MalenAnfang);
    const qreal dpr = devicePixelRatioF();
    const int b = geraetepunkte(width(), dpr);
    const int h = geraetepunkte(height(), dpr);
    const bool verlangt = lage_->verlangt.exchange(false);
    const bool ganz = lage_->ganz.exchange(false) || !synchron_ || bild_.isNull() || bild_.width() != b ||
                      bild_.height() != h;
    if (verlangt || ganz) berechne(b, h, dpr, ganz, e->region());
    QPainter p(this);
    if (bild_.isNull()) {
        p.fillRect(e->rect(), Qt::white);
    } else {
        // Only the part asked for goes to the window system. A part of several rectangles is
        // drawn in bands of a few rows: Qt hands a drawing under such a clip that spans many
        // rows to worker threads and waits for them, which costs more than these few pixels.
        const QRegion& teil = e->region();
        if (teil.rectCount() == 1) {
            p.drawImage(teil.boundingRect(), bild_, bereichImBild(teil.boundingRect(), dpr));
        } else {
            for (const QRect& r : teil)
                for (int y = r.top(); y <= r.bottom(); y += bandHoehe) {
                    const QRect band(r.left(), y, r.width(), std::min(bandHoehe, r.bottom() + 1 - y));
                    p.drawImage(band, bild_, bereichImBild(band, dpr));
                }
        }
    }
    p.end();
    stufen::merke(stufen::Stufe::MalenEnde);
    if (!gemalt_) {
        gemalt_ = true;
        // For start-up measurements (bench/): with WIRKPULT_ERSTES_BILD set, the end of the
        // first paint is told by one line on standard error.
        if (!qEnvironmentVariableIsEmpty("WIRKPULT_ERSTES_BILD")) {
            std::fputs("wirkpult: erstes Bild\n", stderr);
            std::fflush(stderr);
        }
    }
}

void Brettansicht::berechne(int b, int h, qreal dpr, bool ganz, const QRegion& zeigt, bool sofort) {
    // One moment's cells and zoom, straight into the copy that the picture is computed from:
    // all of them the first time, then the changed ones alone. A surface busy for longer than
    // a share of a frame (a routine redrawing without a pause, a learner's slow shape) does not
    // hold up the window: the picture is then computed from the moment taken before, and
    // another try follows shortly.
    // Once in step, only the changed cells are taken over; the parts where they took another
    // value come from rechnung_ (geaenderteTeile).
    Bereich geaendert;
    bool frisch = true; // computed from a new moment of the surface
    if (!mal_->innen().versucheSchnappe(rechnung_, schnappGeduld, synchron_ ? &geaendert : nullptr)) {
        stufen::merke(stufen::Stufe::Warten);
        lage_->verlangt.store(true);
        if (ganz) lage_->ganz.store(true);
        QTimer::singleShot(nochmalNach, this, [this] { update(); });
        if (!ganz) return;
        frisch = false;
    } else {
        stufen::merke(stufen::Stufe::Geschnappt);
        synchron_ = true;
    }
    const float zoom = rechnung_.zoom();
    berechnungen_.fetch_add(1);
    if (bild_.width() != b || bild_.height() != h) {
        bild_ = QImage(b, h, QImage::Format_RGB32);
        ganz = true;
    }
    if (bild_.isNull()) return; // an empty area, or no memory for one this large
    bild_.setDevicePixelRatio(dpr);
    if (zoom != bildZoom_) ganz = true; // every pixel may show another cell
    bildZoom_ = zoom;
    // Exactly the pixels of the render rule (bildpunkt), black and white as its grey levels.
    static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
    const auto fuelle = [&](const Bildrechnung::Pixel& teil) {
        rechnung_.fuelle(reinterpret_cast<std::uint32_t*>(bild_.bits()),
                         static_cast<std::size_t>(bild_.bytesPerLine()) / sizeof(QRgb), b, h,
                         qRgb(Schwarz >> 8, Schwarz >> 8, Schwarz >> 8), qRgb(Weiss >> 8, Weiss >> 8, Weiss >> 8),
                         teil);
    };
    QRegion neu;
    if (ganz) {
        fuelle({0, 0, b - 1, h - 1});
        neu = rect();
    } else {
        // Part by part where cells took another value: the edges of a shape that moved, not the
        // box around its two places.
        const Bereich* teile = rechnung_.geaenderteTeile();
        for (std::size_t i = 0; i < rechnung_.geaenderteTeileAnzahl(); ++i) {
            const Bildrechnung::Pixel teil = rechnung_.pixelVon(teile[i], b, h);
            fuelle(teil);
            neu += rechteckVon(teil, dpr);
        }
    }
    // What changed beyond the part being painted (cells that changed after the request for this
    // paint, or a whole picture for a paint of a part) is shown by the next paint.
    // Told before a paint at once, whose own computation (for a request that came meanwhile)
    // would be told first otherwise.
    if (beobachter_ && frisch) beobachter_(bild_, zoom);
    const QRegion rest = neu.subtracted(zeigt);
    if (!rest.isEmpty()) sofort ? repaint(rest) : update(rest);
    stufen::merke(stufen::Stufe::Berechnet);
}

void Brettansicht::merkeGeometrie() {
    std::lock_guard l(lage_->sperre);
    lage_->groesse = {static_cast<float>(width()), static_cast<float>(height())};
    lage_->ort = {static_cast<float>(x()), static_cast<float>(y())};
}

void Brettansicht::resizeEvent(QResizeEvent*) {
    merkeGeometrie(); // the next paint sees the new size and computes the picture anew
    eingang_->Flaeche(static_cast<float>(width()), static_cast<float>(height()));
}

void Brettansicht::moveEvent(QMoveEvent*) { merkeGeometrie(); }

void Brettansicht::showEvent(QShowEvent*) {
    merkeGeometrie();
    std::lock_guard l(lage_->sperre);
    lage_->sichtbar = true;
}

void Brettansicht::hideEvent(QHideEvent* e) {
    if (e->spontaneous()) return; // the window was minimised; the board is still shown in it
    std::lock_guard l(lage_->sperre);
    lage_->sichtbar = false;
}

void AnsichtRaster::Move(Ort o) {
    const int x = ganzeEinheiten(o.X), y = ganzeEinheiten(o.Y);
    tor_->reiche(brett_, [b = brett_, x, y] { b->move(x, y); });
}

void AnsichtRaster::Resize(Masse m) {
    const int w = std::max(0, ganzeEinheiten(m.W)), h = std::max(0, ganzeEinheiten(m.H));
    tor_->reiche(brett_, [b = brett_, w, h] { b->resize(w, h); });
    lage_->AllesAuffrischen();
}

void AnsichtRaster::Hide() {
    tor_->reiche(brett_, [b = brett_] { b->hide(); });
}

void AnsichtRaster::Show() {
    tor_->reiche(brett_, [b = brett_] { b->show(); });
}

Ort AnsichtRaster::Position() const {
    std::lock_guard l(lage_->sperre);
    return lage_->ort;
}

Masse AnsichtRaster::Size() const {
    std::lock_guard l(lage_->sperre);
    return lage_->groesse;
}

bool AnsichtRaster::Visible() const {
    std::lock_guard l(lage_->sperre);
    return lage_->sichtbar;
}

// ---- pointer ---------------------------------------------------------------------------

bool Brettansicht::drueber(QPointF p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < width() && p.y() < height(); }

// A second quick press arrives as a double click, which QWidget hands on to this handler:
// it is simply another press.
void Brettansicht::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (drueber(e->position())) setFocus(Qt::MouseFocusReason);
    eingang_->Druck(knopfVon(e->button()), ortVon(e->position()), ortVon(e->scenePosition()));
}

void Brettansicht::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    eingang_->Bewegung(ortVon(e->position()), ortVon(e->scenePosition()));
}

void Brettansicht::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    fokusBeimLoslassen(this, *e);
    eingang_->Los(knopfVon(e->button()), ortVon(e->position()), ortVon(e->scenePosition()));
}

void Brettansicht::wheelEvent(QWheelEvent* e) {
    e->accept();
    // Eighths of a degree, a notch of a standard wheel is 120; Alt has no part in the steps.
    const QPoint winkel = eingabeplattform::radwinkel(*e);
    eingang_->Rad(winkel.y(), winkel.x(), e->modifiers() & Qt::ShiftModifier, ortVon(e->position()),
                  ortVon(e->scenePosition()));
}

// ---- keys ------------------------------------------------------------------------------
//
// The window's key filter (Tastatur) has told the board's way in of every key before it gets
// here; the board only takes the keys, and Tab moves the focus on after it was heard.

bool Brettansicht::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Every key goes to the board, Control combinations included.
        e->accept();
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            k->accept();
            if (tastatur_ && tastatur_->Wiederholung(*k)) return true;
            if (!umschalter_->Kurzwahl(*k))
                focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::event(e);
}

void Brettansicht::keyPressEvent(QKeyEvent* e) { e->accept(); }

void Brettansicht::keyReleaseEvent(QKeyEvent* e) { e->accept(); }

} // namespace wirkpult
