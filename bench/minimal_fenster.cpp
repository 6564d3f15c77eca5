// The yardstick for the game's start-up: the least a Qt Widgets program does to put a window
// of the game's size (408 x 549) on the screen and paint it once, in two forms:
//
//   minimal_fenster        one line of text in the window, as the smallest Qt Widgets program
//                          usually has it; showing text is what starts the font system
//   minimal_fenster leer   an empty white window, no text at all
//
// With WIRKPULT_ERSTES_BILD set it tells the end of its first paint by the same line on
// standard error as the board.
#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {

class Fenster : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        {
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
        }
        QLabel::paintEvent(e);
        if (!gemalt_) {
            gemalt_ = true;
            if (!qEnvironmentVariableIsEmpty("WIRKPULT_ERSTES_BILD")) {
                std::fputs("wirkpult: erstes Bild\n", stderr);
                std::fflush(stderr);
            }
        }
    }

private:
    bool gemalt_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const bool leer = argc > 1 && std::strcmp(argv[1], "leer") == 0;
    QApplication app(argc, argv);
    Fenster f(leer ? QString() : QStringLiteral("Wirkpult"));
    f.setAlignment(Qt::AlignCenter);
    f.setWindowTitle(QStringLiteral("Minimal"));
    f.resize(408, 549);
    f.show();
    return app.exec();
}
