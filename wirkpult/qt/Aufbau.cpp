#include "Aufbau.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QSpacerItem>

#include "wirkpult/Brettbau.hpp"
#include "wirkpult/flaeche/Innen.hpp"

#include "Stufenqt.hpp"

namespace wirkpult {

namespace {
constexpr int abstand = 4;      // the insets of the window and the gaps between items
constexpr int zeilenhoehe = 37; // the bottom bar and each of its items
constexpr int feldrand = 24;    // the zoom field: one "M" plus this
} // namespace

Aufbau baueWirkpult() {
    Aufbau a;
    a.tor = Tor::Neu();
    a.faden = std::make_shared<Ereignisfaden>();
    auto umschalter = std::make_shared<Umschalter>();

    a.fenster = new Fenster(a.tor, umschalter);
    a.fenster->setWindowTitle(QStringLiteral("Wirkpult"));

    a.wp = neuesBrett().release();
    const std::shared_ptr<Malflaeche> mal = a.wp->Mal;
    // A listener that holds up the window's input for long is told of.
    mal->innen().aufpasser_.an();

    a.eingang = std::make_shared<Eingang>(mal, [f = a.faden](std::function<void()> w) { f->Schicke(std::move(w)); });
    a.brett = new Brettansicht(mal, a.tor, a.eingang, umschalter);
    a.brett->installEventFilter(umschalter.get());

    a.feld = new Zoomfeld;
    a.feld->installEventFilter(umschalter.get());
    a.feld->setPlaceholderText(QStringLiteral("1.0"));
    a.feld->setFixedSize(a.feld->fontMetrics().horizontalAdvance(QLatin1Char('M')) + feldrand, zeilenhoehe);

    a.zeit = new Schild(QString::fromLatin1(zeitAnfang), Qt::AlignLeft);
    a.text = new Schild(QString::fromLatin1(textAnfang), Qt::AlignHCenter);
    a.zoomSchild = new Schild(QStringLiteral("Zoom:"), Qt::AlignHCenter);

    Brettteile teile;
    teile.raster = std::make_shared<AnsichtRaster>(a.brett, a.tor);
    teile.fenster = std::make_shared<FensterAnbindung>(a.fenster, a.tor, a.brett->Lage());
    teile.zoomfeld = std::make_shared<ZoomfeldAnbindung>(a.feld, a.tor);
    teile.zeit = std::make_shared<SchildAnbindung>(a.zeit, a.tor);
    teile.text = std::make_shared<SchildAnbindung>(a.text, a.tor);
    verdrahte(*a.wp, std::move(teile));

    // Parented before the board joins the window, so that the focus chain runs from the
    // window to the zoom field and then to the board.
    a.leiste = new QWidget(a.fenster);
    a.leiste->setFixedHeight(zeilenhoehe);
    auto* zeile = new QHBoxLayout(a.leiste);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(abstand);
    zeile->addWidget(a.zeit);
    zeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    zeile->addWidget(a.text);
    zeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    zeile->addWidget(a.zoomSchild);
    zeile->addWidget(a.feld);

    // The board takes whatever the bar leaves.
    auto* lo = new QVBoxLayout(a.fenster);
    lo->setContentsMargins(abstand, abstand, abstand, abstand);
    lo->setSpacing(abstand);
    lo->addWidget(a.brett, 1);
    lo->addWidget(a.leiste, 0);

    // The text label may take what the bar's other items leave of the board's width, and no
    // more: a longer text is cut short rather than widening the window.
    a.text->SetzeHoechstbreite(static_cast<int>(Breite) - a.zeit->sizeHint().width() -
                               a.zoomSchild->sizeHint().width() - a.feld->width() - 3 * abstand);

    // The window's typed-key hook is the surface's key routine.
    a.eingang->SetzeTastenhaken([mal](const TastenEreignis& k) { mal->taste(k); });
    // The keys, seen where they reach the board, by the window or by the board, and all let go
    // when the zoom field takes them.
    a.tastatur = std::make_shared<Tastatur>(a.eingang, umschalter, a.fenster, a.brett, a.faden,
                                            [lage = a.brett->Lage()] { lage->anstoss->Jetzt(); });
    qApp->installNativeEventFilter(a.tastatur.get());
    a.brett->KenneTastatur(a.tastatur);
    a.fenster->installEventFilter(a.tastatur.get());
    a.brett->installEventFilter(a.tastatur.get());
    QObject::connect(qApp, &QApplication::focusChanged, a.tastatur.get(),
                     [t = a.tastatur.get(), f = a.feld](QWidget*, QWidget* jetzt) {
                         if (jetzt == f) t->AlleLos();
                     });
    a.fenster->resize(static_cast<int>(Breite) + 2 * abstand, static_cast<int>(Hoehe) + zeilenhoehe + 3 * abstand);
    // No widget has the focus at start: the window holds it itself.
    a.fenster->setFocus(Qt::OtherFocusReason);
    stufen::stempleImGuiFaden();
    return a;
}

} // namespace wirkpult
