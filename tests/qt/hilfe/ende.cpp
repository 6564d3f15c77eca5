// A board whose user routine draws without pause while the stopwatch runs; the window is
// closed after 300 ms. The window tests check that the process then ends at once with 0.
#include <QApplication>
#include <QMetaObject>

#include <chrono>
#include <cstdint>
#include <thread>

#include "wirkpult/Wirkpult.hpp"

int main() {
    wirkpult::NewWirkpult([](wirkpult::Wirkpult* wp) {
        wp->StarteUhr();
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QMetaObject::invokeMethod(
                qApp, [] { QApplication::closeAllWindows(); }, Qt::QueuedConnection);
        }).detach();
        for (std::int64_t i = 0;; ++i) {
            wp->Abwischen();
            wp->NeuesRechteck(i % 300, 10, 50, 50);
            wp->NeuerKreis(200, i % 400, 30);
            wp->LabelText->SetText(i % 2 ? "gerade" : "ungerade");
        }
    });
    return 0;
}
