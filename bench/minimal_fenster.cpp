// The yardstick of the window measurement: the game's window built from bare Qt widgets, with
// nothing of the library. A 400 x 500 picture (bench/Messbild.hpp: the frame and a square that
// the game's letter keys move, computed at the zoom typed into the field) over a bottom bar laid
// out like the game's: three disabled push buttons as labels, two expanding spacers and a line
// edit, 4 pixels of inset and gap, the bar 37 high, the window 408 x 549. The time label is
// rewritten every 400 ms from a timer with the elapsed whole seconds as four digits, as the
// game's stopwatch does; a key repaints the pixels of the cells it changed, a new zoom or size
// all of them.
//
// With WIRKPULT_ERSTES_BILD set it tells the end of the picture's first paint by the same line
// on standard error as the game's board.
#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <cstdio>

#include "Messbild.hpp"
#include "wirkpult/qt/Stufenqt.hpp"

namespace {

using messbild::abstand;
using messbild::zeilenhoehe;
constexpr int feldrand = 24;

class Tafel : public QWidget {
public:
    Tafel() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    void setzeZoom(float z) {
        brett_.zoom = z;
        fuelle({0, 0, bild_.width() - 1, bild_.height() - 1});
        update();
    }

    QSize sizeHint() const override { return {messbild::breite, messbild::hoehe}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        bild_ = QImage(size(), QImage::Format_RGB32);
        fuelle({0, 0, bild_.width() - 1, bild_.height() - 1});
    }

    void paintEvent(QPaintEvent* e) override {
        wirkpult::stufen::merke(wirkpult::stufen::Stufe::MalenAnfang);
        QPainter p(this);
        p.drawImage(e->rect(), bild_, e->rect());
        p.end();
        wirkpult::stufen::merke(wirkpult::stufen::Stufe::MalenEnde);
        if (!gemalt_) {
            gemalt_ = true;
            if (!qEnvironmentVariableIsEmpty(messbild::erstesBildVariable)) {
                std::fprintf(stderr, "%s\n", messbild::erstesBildZeile);
                std::fflush(stderr);
            }
        }
    }

    void keyPressEvent(QKeyEvent* e) override {
        wirkpult::stufen::merke(wirkpult::stufen::Stufe::QtTaste);
        e->accept();
        if (e->isAutoRepeat() || e->text().size() != 1) return;
        const messbild::Rechteck r = brett_.tasteInPixeln(e->text().at(0).toLatin1(), bild_.width(), bild_.height());
        if (r.leer()) return;
        fuelle(r);
        wirkpult::stufen::merke(wirkpult::stufen::Stufe::Berechnet);
        update(QRect(QPoint(r.x0, r.y0), QPoint(r.x1, r.y1)));
    }

private:
    void fuelle(messbild::Rechteck r) {
        if (bild_.isNull() || r.leer()) return;
        brett_.fuelle(reinterpret_cast<std::uint32_t*>(bild_.bits()),
                      static_cast<std::size_t>(bild_.bytesPerLine()) / sizeof(QRgb), r, qRgb(0, 0, 0),
                      qRgb(255, 255, 255));
    }

    messbild::Bild brett_;
    QImage bild_;
    bool gemalt_ = false;
};

QPushButton* schild(const QString& text) {
    auto* s = new QPushButton(text);
    s->setEnabled(false);
    s->setFocusPolicy(Qt::NoFocus);
    s->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    s->setFixedHeight(zeilenhoehe);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Wirkpult")); // the title the measurement finds it by

    auto* tafel = new Tafel;
    auto* leiste = new QWidget(&fenster);
    leiste->setFixedHeight(zeilenhoehe);
    QPushButton* zeit = schild(QStringLiteral("0000"));
    auto* feld = new QLineEdit;
    feld->setPlaceholderText(QStringLiteral("1.0"));
    feld->setFixedSize(feld->fontMetrics().horizontalAdvance(QLatin1Char('M')) + feldrand, zeilenhoehe);
    auto* zeile = new QHBoxLayout(leiste);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(abstand);
    zeile->addWidget(zeit);
    zeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    zeile->addWidget(schild(QStringLiteral("Wirkpult")));
    zeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    zeile->addWidget(schild(QStringLiteral("Zoom:")));
    zeile->addWidget(feld);

    auto* lo = new QVBoxLayout(&fenster);
    lo->setContentsMargins(abstand, abstand, abstand, abstand);
    lo->setSpacing(abstand);
    lo->addWidget(tafel, 1);
    lo->addWidget(leiste, 0);

    QObject::connect(feld, &QLineEdit::textChanged, tafel, [tafel](const QString& t) {
        if (const float z = messbild::zoomAus(t.toStdString()); z > 0) tafel->setzeZoom(z);
    });

    QElapsedTimer uhr;
    uhr.start();
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, zeit, [&uhr, zeit] {
        zeit->setText(QStringLiteral("%1").arg(uhr.elapsed() / 1000 % 10000, 4, 10, QLatin1Char('0')));
    });
    takt.start(400);

    fenster.resize(messbild::fensterBreite, messbild::fensterHoehe);
    tafel->setFocus(Qt::OtherFocusReason);
    fenster.show();
    wirkpult::stufen::stempleImGuiFaden();
    return app.exec();
}
