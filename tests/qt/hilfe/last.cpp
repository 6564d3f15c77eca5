// A board whose user routine draws without pause while the stopwatch runs, closed after the
// given number of milliseconds: "alle" closes every window as the application would, "fenster"
// asks the window's platform window to close, as the window manager's close button does.
// The exit tests check that the process then ends with 0 every time.
#include <QApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "wirkpult/Wirkpult.hpp"

int main(int argc, char** argv) {
    const int verzug = argc > 1 ? std::atoi(argv[1]) : 100;
    const bool perFenster = argc > 2 && std::string(argv[2]) == "fenster";
    wirkpult::NewWirkpult([verzug, perFenster](wirkpult::Wirkpult* wp) {
        wp->StarteUhr();
        QMetaObject::invokeMethod(
            qApp,
            [verzug, perFenster] {
                QTimer::singleShot(verzug, [perFenster] {
                    if (!perFenster) return QApplication::closeAllWindows();
                    for (QWindow* w : QGuiApplication::topLevelWindows())
                        if (w->isVisible()) w->close();
                });
            },
            Qt::QueuedConnection);
        wirkpult::Malflaeche& mal = *wp->Mal;
        for (std::int64_t i = 0;; ++i) {
            wp->Abwischen();
            wp->NeuesRechteck(i % 300, 10, 50, 50);
            wp->NeuerKreis(200, i % 400, 30);
            mal.Zeichnen.store(false);
            for (std::int64_t k = 0; k < 20; ++k) wp->NeuerText(10 + k, 100 + 8 * k, "Last");
            mal.NeuZeichen();
            wp->LabelText->SetText(std::to_string(i));
        }
    });
    return 0;
}
