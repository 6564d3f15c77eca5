// The floor of the window measurement: the yardstick's window (minimal_fenster) with Xlib alone,
// no toolkit. The same picture (bench/Messbild.hpp) at (4, 4), sent with plain XPutImage, and
// a bottom bar of three boxed texts and an empty box for the zoom, drawn with the server's
// "fixed" font; the time box is rewritten every 400 ms with the elapsed whole seconds as four
// digits. Letter keys move the square (the pixels of the changed cells are sent), digits and
// "." go to the zoom text (any other key is ignored), and a new zoom or size sends the whole
// picture. One thread, one connection, a poll() for the timer.
//
// With WIRKPULT_ERSTES_BILD set it tells the end of its first picture (the server has drawn
// it) by the same line on standard error as the game's board.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Messbild.hpp"

namespace {

using Uhr = std::chrono::steady_clock;

using messbild::abstand;
using messbild::zeilenhoehe;
constexpr auto takt = std::chrono::milliseconds(400);

struct Fenster {
    Display* dpy = nullptr;
    Window w = 0;
    GC gc = nullptr;
    XFontStruct* schrift = nullptr;
    XImage* bild = nullptr;
    int breite = messbild::fensterBreite;
    int hoehe = messbild::fensterHoehe;
    messbild::Bild brett;
    std::string zoomtext;
    std::string zeit = "0000";

    int bildBreite() const { return std::max(1, breite - 2 * abstand); }
    int bildHoehe() const { return std::max(1, hoehe - zeilenhoehe - 3 * abstand); }
    int leisteOben() const { return hoehe - abstand - zeilenhoehe; }

    // The picture at the window's size, all of it computed.
    void neuesBild() {
        if (bild) XDestroyImage(bild); // frees the pixels too
        const int b = bildBreite(), h = bildHoehe();
        auto* daten = static_cast<char*>(std::malloc(static_cast<std::size_t>(b) * h * 4));
        bild = XCreateImage(dpy, DefaultVisual(dpy, DefaultScreen(dpy)), 24, ZPixmap, 0, daten,
                            static_cast<unsigned>(b), static_cast<unsigned>(h), 32, 0);
        fuelle({0, 0, b - 1, h - 1});
    }

    void fuelle(messbild::Rechteck r) {
        brett.fuelle(reinterpret_cast<std::uint32_t*>(bild->data), static_cast<std::size_t>(bild->bytes_per_line) / 4,
                     r, 0x000000, 0xffffff);
    }

    void sende(messbild::Rechteck r) {
        XPutImage(dpy, w, gc, bild, r.x0, r.y0, abstand + r.x0, abstand + r.y0, static_cast<unsigned>(r.x1 - r.x0 + 1),
                  static_cast<unsigned>(r.y1 - r.y0 + 1));
    }

    // A box with a text, left-aligned 12 pixels in or centred.
    void kasten(int x, int b, const std::string& text, bool mittig) {
        const int y = leisteOben();
        XSetForeground(dpy, gc, 0xefefef);
        XFillRectangle(dpy, w, gc, x, y, static_cast<unsigned>(b), zeilenhoehe);
        XSetForeground(dpy, gc, 0x808080);
        XDrawRectangle(dpy, w, gc, x, y, static_cast<unsigned>(b - 1), zeilenhoehe - 1);
        if (!schrift || text.empty()) return;
        const int t = XTextWidth(schrift, text.c_str(), static_cast<int>(text.size()));
        const int grundlinie = y + (zeilenhoehe + schrift->ascent - schrift->descent) / 2;
        XDrawString(dpy, w, gc, mittig ? x + (b - t) / 2 : x + 12, grundlinie, text.c_str(),
                    static_cast<int>(text.size()));
    }

    int textbreite(const char* t) const {
        return schrift ? XTextWidth(schrift, t, static_cast<int>(std::strlen(t)))
                       : 8 * static_cast<int>(std::strlen(t));
    }

    void zeigeZeit() { kasten(abstand, textbreite("0000") + 24, zeit, false); }

    void zeichneLeiste() {
        XSetForeground(dpy, gc, 0xefefef);
        XFillRectangle(dpy, w, gc, 0, leisteOben(), static_cast<unsigned>(breite), zeilenhoehe);
        zeigeZeit();
        const int feld = textbreite("M") + 24, zoom = textbreite("Zoom:") + 24, text = textbreite("Wirkpult") + 24;
        kasten((breite - text) / 2, text, "Wirkpult", true);
        kasten(breite - abstand - feld - abstand - zoom, zoom, "Zoom:", true);
        kasten(breite - abstand - feld, feld, zoomtext, false);
    }

    void zeichneAlles() {
        XSetForeground(dpy, gc, 0xefefef);
        XFillRectangle(dpy, w, gc, 0, 0, static_cast<unsigned>(breite), static_cast<unsigned>(hoehe));
        sende({0, 0, bild->width - 1, bild->height - 1});
        zeichneLeiste();
    }

    void taste(XKeyEvent& e) {
        char c = 0;
        KeySym s = 0;
        if (XLookupString(&e, &c, 1, &s, nullptr) != 1) return;
        if ((c >= '0' && c <= '9') || c == '.') {
            zoomtext += c;
            zeichneLeiste();
            if (const float z = messbild::zoomAus(zoomtext); z > 0) {
                brett.zoom = z;
                fuelle({0, 0, bild->width - 1, bild->height - 1});
                sende({0, 0, bild->width - 1, bild->height - 1});
            }
            return;
        }
        const messbild::Rechteck r = brett.tasteInPixeln(c, bild->width, bild->height);
        if (r.leer()) return;
        fuelle(r);
        sende(r);
    }
};

} // namespace

int main() {
    Fenster f;
    f.dpy = XOpenDisplay(nullptr);
    if (!f.dpy) {
        std::fputs("xlib_fenster: no display\n", stderr);
        return 1;
    }
    Display* dpy = f.dpy;
    const int schirm = DefaultScreen(dpy);
    f.w = XCreateSimpleWindow(dpy, RootWindow(dpy, schirm), 0, 0, static_cast<unsigned>(f.breite),
                              static_cast<unsigned>(f.hoehe), 0, BlackPixel(dpy, schirm), 0xefefef);
    // The title the measurement finds the window by, in both forms.
    XStoreName(dpy, f.w, "Wirkpult");
    XChangeProperty(dpy, f.w, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>("Wirkpult"), 8);
    Atom schliessen = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, f.w, &schliessen, 1);
    XSelectInput(dpy, f.w, ExposureMask | KeyPressMask | StructureNotifyMask);
    f.gc = XCreateGC(dpy, f.w, 0, nullptr);
    f.schrift = XLoadQueryFont(dpy, "fixed");
    if (f.schrift) XSetFont(dpy, f.gc, f.schrift->fid);
    f.neuesBild();
    XMapWindow(dpy, f.w);
    XFlush(dpy);

    const char* meldung = std::getenv(messbild::erstesBildVariable);
    const bool melden = meldung && *meldung;
    bool gemalt = false;
    const auto anfang = Uhr::now();
    auto naechster = anfang + takt;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            switch (e.type) {
            case Expose:
                if (e.xexpose.count != 0) break;
                f.zeichneAlles();
                if (!gemalt) {
                    gemalt = true;
                    XSync(dpy, False);
                    if (melden) {
                        std::fprintf(stderr, "%s\n", messbild::erstesBildZeile);
                        std::fflush(stderr);
                    }
                }
                break;
            case ConfigureNotify:
                if (e.xconfigure.width != f.breite || e.xconfigure.height != f.hoehe) {
                    f.breite = e.xconfigure.width;
                    f.hoehe = e.xconfigure.height;
                    f.neuesBild();
                    f.zeichneAlles();
                }
                break;
            case KeyPress: f.taste(e.xkey); break;
            case ClientMessage:
                if (static_cast<Atom>(e.xclient.data.l[0]) == schliessen) return 0;
                break;
            default: break;
            }
        }
        XFlush(dpy);
        const auto jetzt = Uhr::now();
        if (jetzt >= naechster) {
            const long s = std::chrono::duration_cast<std::chrono::seconds>(jetzt - anfang).count() % 10000;
            char t[8];
            std::snprintf(t, sizeof t, "%04ld", s);
            f.zeit = t;
            f.zeigeZeit();
            XFlush(dpy);
            while (naechster <= jetzt) naechster += takt;
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        const auto warte = std::chrono::duration_cast<std::chrono::milliseconds>(naechster - Uhr::now()).count() + 1;
        poll(&p, 1, static_cast<int>(std::max<long long>(0, warte)));
    }
}
