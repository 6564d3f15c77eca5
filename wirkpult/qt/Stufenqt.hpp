// The stage stamps of wirkpult/Stufen.hpp that only the GUI thread's event loop can take: an X
// key press as it reaches the GUI thread, and the loop about to sleep (what a paint had to send
// has gone to the window system by then). Installed by a measuring build alone.
#pragma once

#include "wirkpult/Stufen.hpp"

#ifdef WIRKPULT_STUFEN
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>

#include <cstdint>
#endif

namespace wirkpult::stufen {

#ifdef WIRKPULT_STUFEN
inline void stempleImGuiFaden() {
    struct Filter : QAbstractNativeEventFilter {
        bool nativeEventFilter(const QByteArray& art, void* ereignis, qintptr*) override {
            // An xcb_generic_event_t begins with its response type; 2 is a key press.
            if (art == "xcb_generic_event_t" && (*static_cast<const std::uint8_t*>(ereignis) & 0x7f) == 2)
                merke(Stufe::XTaste);
            return false;
        }
    };
    static Filter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] { merke(Stufe::Schlaf); });
}
#else
inline void stempleImGuiFaden() {}
#endif

} // namespace wirkpult::stufen
