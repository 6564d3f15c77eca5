/*
 * Runs a private X server with the game in it and acts as the user through XTEST. starteBildschirm
 * has to succeed first, because it opens the connection dpy on which the window, picture and input
 * calls work; starteSpiel then launches the program and keeps its window in fenster. Input calls
 * end with XSync, so the server has handled the events on return, but the game may not have
 * reacted yet, which is why warte polls pictures. beende takes everything down in the opposite
 * order: game, connection, server.
 */
#include "Buehne.hpp"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace e2e {

namespace {

// Xlib's default handler ends the process on any protocol error; a window that vanished
// under a screenshot must fail the waiting step instead.
int merkeXFehler(Display*, XErrorEvent*) { return 0; }

// Which process holds the display's lock file, or -1.
long sperrInhaber(int n) {
    std::ifstream f("/tmp/.X" + std::to_string(n) + "-lock");
    long pid = -1;
    f >> pid;
    // The stream's state decides, not pid, since a failed parse can store 0. A missing or still
    // empty lock file gives -1.
    return f ? pid : -1;
}

std::string fenstertitel(Display* dpy, Window w) {
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom typ = 0;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    std::string titel;
    // The length counts units of 32 bits, so at most 1024 bytes of the title are read. A property
    // of another type is ignored and the older name below is used.
    if (XGetWindowProperty(dpy, w, netName, 0, 256, False, utf8, &typ, &format, &anzahl, &rest, &daten) == Success &&
        daten != nullptr && typ == utf8)
        titel.assign(reinterpret_cast<char*>(daten), anzahl);
    // Xlib may allocate a buffer even for an empty or unwanted property, so it is freed whether or
    // not it was used.
    if (daten) XFree(daten);
    if (!titel.empty()) return titel;
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        titel = name;
        XFree(name);
    }
    return titel;
}

// A mapped window titled `gesucht` among the children of `in`, or in the frames of a window
// manager (one level further down), or 0.
Window findeFenster(Display* dpy, const std::string& gesucht, Window in = 0, int tiefe = 0) {
    Window wurzel = 0, eltern = 0, gefunden = 0;
    Window* kinder = nullptr;
    unsigned anzahl = 0;
    if (XQueryTree(dpy, in ? in : DefaultRootWindow(dpy), &wurzel, &eltern, &kinder, &anzahl)) {
        for (unsigned i = 0; i < anzahl && !gefunden; ++i) {
            XWindowAttributes a;
            // A window not yet shown is skipped together with its children; a window that vanished
            // since the query fails here too.
            if (!XGetWindowAttributes(dpy, kinder[i], &a) || a.map_state != IsViewable) continue;
            if (fenstertitel(dpy, kinder[i]) == gesucht)
                gefunden = kinder[i];
            else if (tiefe == 0)
                gefunden = findeFenster(dpy, gesucht, kinder[i], 1);
        }
        if (kinder) XFree(kinder);
    }
    return gefunden;
}

} // namespace

bool Buehne::starteBildschirm(const std::string& ablage, std::string& warum, const std::string& schirm) {
    ablage_ = ablage;
    const std::string xvfbLog = ablage.empty() ? std::string() : ablage + ".xvfb.log";
    if (!ablage.empty()) {
        if (const auto ordner = std::filesystem::path(ablage).parent_path(); !ordner.empty())
            std::filesystem::create_directories(ordner);
        // Logs left by an earlier run would otherwise turn up in this run's failure messages.
        std::filesystem::remove(xvfbLog);
        std::filesystem::remove(ablage + ".spiel.log");
    }
    XSetErrorHandler(merkeXFehler);

    // A free display: neither a socket nor a lock file. The number starts from the process id
    // so that processes on one machine rarely try the same ones; a server that loses a race
    // for its number exits, and the next number is tried.
    warum = "no free display number";
    const int basis = 100 + static_cast<int>(getpid() % 300);
    int versuche = 0;
    for (int i = 0; i < 300 && versuche < 8 && !dpy; ++i) {
        // Wraps round within 100 to 399. With process id 1234 basis is 134, so the numbers tried
        // are 134 to 399 and then 100 to 133. Taken numbers cost no attempt; only 8 servers are
        // started at most.
        const int n = 100 + (basis - 100 + i) % 300;
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
            std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            continue;
        ++versuche;
        const std::string name = std::string(":").append(std::to_string(n)); // ":" + ... makes g++ 12 -O3 warn
        xvfb_ = Kindprozess::starte({"Xvfb", name, "-screen", "0", schirm, "-noreset", "-nolisten", "tcp"}, {},
                                    xvfbLog);
        // Another number would not help when the program itself cannot be run, so the search ends
        // here.
        if (!xvfb_.gestartet()) {
            warum = "Xvfb cannot be executed (Debian package xvfb)";
            return false;
        }
        const auto frist = Uhr::now() + 10s;
        // Ends early when the server exits, for instance because another one took the number
        // first.
        while (Uhr::now() < frist && xvfb_.laeuft()) {
            if (Display* d = XOpenDisplay(name.c_str())) {
                // A connection proves only that some server answers at this number. The lock file
                // must name our own child, or the tests would play on a foreign display.
                if (sperrInhaber(n) == xvfb_.pid()) {
                    dpy = d;
                    anzeige = name;
                    break;
                }
                XCloseDisplay(d); // somebody else's server on this number
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        if (!dpy) {
            warum = "Xvfb " + name + " did not come up: " + leseDatei(xvfbLog);
            // The failed server is stopped before the next number is tried; warum keeps the latest
            // failure.
            xvfb_.beende();
        }
    }
    return dpy != nullptr;
}

bool Buehne::hatXtest() const {
    int ereignis = 0, fehler = 0, haupt = 0, neben = 0;
    return XTestQueryExtension(dpy, &ereignis, &fehler, &haupt, &neben);
}

Ergebnis Buehne::setzeLayout(const std::string& layout) {
    const auto st = fuehreAus({"setxkbmap", "-display", anzeige, layout}, 10s);
    if (!st || *st != 0)
        return Ergebnis::fehler("setxkbmap " + layout + " failed" +
                                (st ? " with " + beschreibe(*st) : std::string(" to run (x11-xkb-utils)")));
    // Read the mapping back from the server itself (Xlib's copy may be stale): under German
    // the key left of X must produce y.
    if (orte.linksVonX != 0) {
        int proCode = 0;
        KeySym* syms = XGetKeyboardMapping(dpy, orte.linksVonX, 1, &proCode);
        // The first entry is what the key produces without Shift.
        const KeySym erste = syms && proCode > 0 ? syms[0] : NoSymbol;
        if (syms) XFree(syms);
        // Any name but "de" is expected to put z there, as the US layout does.
        const KeySym soll = layout == "de" ? XK_y : XK_z;
        if (erste != soll)
            return Ergebnis::fehler("after setxkbmap " + layout + " the key left of X produces " +
                                    (erste == NoSymbol ? "nothing" : XKeysymToString(erste)));
    }
    // Held keys repeat soon and fast, so a test can hold one briefly and see the repeats.
    XAutoRepeatOn(dpy);
    // The first repeat comes after 200 ms and the next ones every 30 ms, so a key held for 300 ms
    // repeats about four times.
    XkbSetAutoRepeatRate(dpy, XkbUseCoreKbd, 200, 30);
    XSync(dpy, False);
    return Ergebnis::erfolg();
}

// A key code stands for a place on the keyboard, but it is looked up here by the letter the
// current layout has there. Under German y and z would come out exchanged, so the US layout must
// be active when this is called.
void Buehne::leseTastenorte() {
    const auto kc = [&](KeySym s) { return XKeysymToKeycode(dpy, s); };
    orte = {kc(XK_q), kc(XK_w), kc(XK_e), kc(XK_a), kc(XK_d), kc(XK_x), kc(XK_c), kc(XK_y), kc(XK_z), {}};
    // The keysyms of the digits follow one another, so XK_0 + 7 is XK_7.
    for (int i = 0; i < 10; ++i) orte.ziffer[i] = kc(XK_0 + i);
    orte.hoch = kc(XK_Up);
    orte.runter = kc(XK_Down);
}

KeyCode Buehne::tasteFuer(const std::string& keysym) {
    const KeySym s = XStringToKeysym(keysym.c_str());
    // The result is 0 both for an unknown name and for a keysym that no key produces; callers have
    // to test for it.
    return s == NoSymbol ? 0 : XKeysymToKeycode(dpy, s);
}

Umgebung Buehne::programmUmgebung(const Umgebung& zusatz) const {
    // The xcb platform makes Qt open its window on the X server named by DISPLAY, where
    // findeFenster looks for it.
    Umgebung u = {{"DISPLAY", anzeige},
                  {"QT_QPA_PLATFORM", "xcb"},
                  {"WAYLAND_DISPLAY", std::nullopt},
                  {"XAUTHORITY", std::nullopt}};
    u.insert(u.end(), ohneQtSkalierung.begin(), ohneQtSkalierung.end());
    u.insert(u.end(), zusatz.begin(), zusatz.end());
    return u;
}

Ergebnis Buehne::starteSpiel(const std::string& pfad, const Umgebung& zusatz, bool fehlerLesen) {
    // The vector is spelled out because a bare {pfad} could also initialise a std::string and
    // choose this overload again.
    return starteSpiel(std::vector<std::string>{pfad}, zusatz, fehlerLesen);
}

Ergebnis Buehne::starteSpiel(const std::vector<std::string>& befehl, const Umgebung& zusatz, bool fehlerLesen) {
    // Forgets the window of an earlier program, so that nothing acts on it if this start fails.
    fenster = 0;
    spielStart = Uhr::now();
    const std::string protokoll = ablage_.empty() ? std::string() : ablage_ + ".spiel.log";
    std::error_code fehler;
    // Notes the log's length before the start, so that spielausgabe leaves out what earlier
    // programs wrote. A log that does not exist yet sets fehler and gives offset 0.
    const auto groesse = protokoll.empty() ? 0 : std::filesystem::file_size(protokoll, fehler);
    spielausgabeAb_ = fehler ? 0 : static_cast<std::size_t>(groesse);
    spiel_ = Kindprozess::starte(befehl, programmUmgebung(zusatz), protokoll, fehlerLesen);
    if (!spiel_.gestartet()) return Ergebnis::fehler("cannot execute " + befehl.at(0));

    const auto frist = Uhr::now() + fensterFrist;
    while (Uhr::now() < frist) {
        // A program that has ended will show no window, so this fails at once, with its output,
        // instead of waiting out the time.
        if (!spiel_.laeuft())
            return Ergebnis::fehler("the game ended before its window showed: " +
                                    beschreibe(spiel_.status().value_or(-1)) + "; output: " + spielProtokoll());
        fenster = findeFenster(dpy, "Wirkpult");
        if (fenster) return Ergebnis::erfolg();
        std::this_thread::sleep_for(20ms);
    }
    return Ergebnis::fehler("no mapped window titled \"Wirkpult\" within " + std::to_string(fensterFrist.count()) +
                            " ms; screen: " + sichere("kein-fenster") + "; output: " + spielProtokoll());
}

namespace {

// An image of the server as 0xRRGGBB pixels: straight from the data in the usual 32-bit form,
// else through Xlib pixel by pixel.
Bild alsBild(XImage* img, int breite, int hoehe) {
    Bild b;
    b.breite = breite;
    b.hoehe = hoehe;
    b.px.resize(static_cast<std::size_t>(breite) * hoehe);
    if (img->bits_per_pixel == 32 && img->byte_order == LSBFirst && img->red_mask == 0xff0000 &&
        img->green_mask == 0xff00 && img->blue_mask == 0xff) {
        for (int y = 0; y < hoehe; ++y) {
            // Rows are stepped by bytes_per_line, since the server may pad them beyond the width.
            const auto* zeile = reinterpret_cast<const std::uint32_t*>(img->data + static_cast<std::ptrdiff_t>(y) *
                                                                                       img->bytes_per_line);
            // The top byte carries no colour and is cleared, because pixels are later compared for
            // equality with 0x000000 and 0xffffff.
            for (int x = 0; x < breite; ++x) b.px[static_cast<std::size_t>(y) * breite + x] = zeile[x] & 0xffffff;
        }
        return b;
    }
    // Moves one channel down to bit 0 and stretches it to 0 to 255. For the mask 0xf800 the
    // largest value 31 becomes 255 and 16 becomes 131. An empty mask has to return first, or the
    // loop would not end.
    const auto kanal = [](unsigned long p, unsigned long maske) {
        if (maske == 0) return 0u;
        while (!(maske & 1)) {
            maske >>= 1;
            p >>= 1;
        }
        return static_cast<unsigned>((p & maske) * 255 / maske);
    };
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            b.px[static_cast<std::size_t>(y) * breite + x] = kanal(p, img->red_mask) << 16 |
                                                             kanal(p, img->green_mask) << 8 | kanal(p, img->blue_mask);
        }
    return b;
}

} // namespace

Bild Buehne::bild() {
    XWindowAttributes a;
    // Without a visible window the picture is empty, with breite 0, which warteAufBild takes as no
    // screenshot.
    if (!fenster || !XGetWindowAttributes(dpy, fenster, &a) || a.map_state != IsViewable) return {};
    return ausschnitt(0, 0, a.width, a.height);
}

Bild Buehne::ausschnitt(int x, int y, int b, int h) {
    // A size below 1 must stop here, since the casts would turn a negative one into a huge number.
    if (!fenster || b <= 0 || h <= 0) return {};
    // A rectangle that is not on the screen is an error, which the handler swallows: no image.
    XImage* img = XGetImage(dpy, fenster, x, y, static_cast<unsigned>(b), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return {};
    Bild bild = alsBild(img, b, h);
    XDestroyImage(img);
    return bild;
}

std::string Buehne::sichere(const std::string& wozu) {
    if (ablage_.empty()) return "(no screenshot kept)";
    // The counter keeps pictures of one stage apart: first <ablage>-1-warten.png, then for example
    // <ablage>-2-bewegt.png.
    const auto pfad = ablage_ + "-" + std::to_string(++gesichert_) + "-" + wozu + ".png";
    // Takes the whole screen rather than the window, so there is something to see even when no
    // window was found. Failures come back as text that fits into the caller's message.
    const auto st = fuehreAus({"import", "-display", anzeige, "-window", "root", pfad}, 10s);
    if (!st || *st != 0) return "(no screenshot: import from imagemagick failed)";
    return pfad;
}

std::string Buehne::spielProtokoll() const {
    if (ablage_.empty()) return "(not kept)";
    return Mitschrift(ablage_ + ".spiel.log").ende();
}

Mitschrift Buehne::spielausgabe() const {
    return ablage_.empty() ? Mitschrift() : Mitschrift(ablage_ + ".spiel.log", spielausgabeAb_);
}

Ergebnis Buehne::warte(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt, Bild* gefunden) {
    const Bildquelle q{[this] { return bild(); },
                       [this]() -> std::optional<std::string> {
                           // A program that was never started does not count as ended, so the wait
                           // then runs until its time is up.
                           if (!spiel_.gestartet() || spiel_.laeuft()) return std::nullopt;
                           return beschreibe(spiel_.status().value_or(-1)) + "; output: " + spielProtokoll();
                       },
                       [this](const std::string& wozu) { return sichere(wozu); }};
    return warteAufBild(q, was, frist, passt, gefunden);
}

Ergebnis Buehne::bleibtStill(const std::string& was, const Bild& bezug, int x, int y, int b, int h,
                             std::chrono::milliseconds dauer) {
    const auto ende = Uhr::now() + dauer;
    while (Uhr::now() < ende) {
        const auto jetzt = bild();
        // A vanished or resized window counts as a change too, since the sizes then differ.
        // Pictures are taken about every 20 ms, so a change undone between two of them goes
        // unnoticed.
        if (!jetzt.gleicherAusschnitt(bezug, x, y, b, h))
            return Ergebnis::fehler(was + " changed; screen: " + sichere("bewegt"));
        std::this_thread::sleep_for(20ms);
    }
    return Ergebnis::erfolg();
}

// Press and release follow each other directly, leaving no time for the key to repeat.
void Buehne::taste(KeyCode k) {
    XTestFakeKeyEvent(dpy, k, True, CurrentTime);
    XTestFakeKeyEvent(dpy, k, False, CurrentTime);
    XSync(dpy, False);
}

void Buehne::halte(KeyCode k, std::chrono::milliseconds dauer) {
    XTestFakeKeyEvent(dpy, k, True, CurrentTime);
    // Sends the press before the sleep; left in Xlib's buffer, it would reach the server only
    // together with the release.
    XSync(dpy, False);
    std::this_thread::sleep_for(dauer);
    XTestFakeKeyEvent(dpy, k, False, CurrentTime);
    XSync(dpy, False);
}

// A key pressed with unten true stays down, and repeats, until a second call releases it.
void Buehne::taste(KeyCode k, bool unten) {
    XTestFakeKeyEvent(dpy, k, unten ? True : False, CurrentTime);
    XSync(dpy, False);
}

// Acts wherever the pointer is at the moment, so zeigerAuf has to come first.
void Buehne::knopf(unsigned k, bool unten) {
    XTestFakeButtonEvent(dpy, k, unten ? True : False, CurrentTime);
    XSync(dpy, False);
}

void Buehne::zeigerAuf(int x, int y) {
    int wx = 0, wy = 0;
    Window kind = 0;
    // XTEST wants screen coordinates. With the window at (100, 50), the window's point (4, 4)
    // becomes (104, 54).
    XTranslateCoordinates(dpy, fenster, DefaultRootWindow(dpy), x, y, &wx, &wy, &kind);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), wx, wy, CurrentTime);
    XSync(dpy, False);
}

// Button 1 is the left one. X reports a wheel notch as press and release of a button as well (4
// up, 5 down), so rad does both jobs.
void Buehne::klick(int x, int y) { rad(1, x, y); }

void Buehne::rad(unsigned knopf, int x, int y) {
    zeigerAuf(x, y);
    XTestFakeButtonEvent(dpy, knopf, True, CurrentTime);
    XTestFakeButtonEvent(dpy, knopf, False, CurrentTime);
    XSync(dpy, False);
}

std::pair<int, int> Buehne::fenstergroesse() {
    XWindowAttributes a;
    // A size of 0 x 0 tells the caller that the window is gone.
    if (!XGetWindowAttributes(dpy, fenster, &a)) return {0, 0};
    return {a.width, a.height};
}

void Buehne::setzeFenster(int x, int y, int b, int h) {
    XMoveResizeWindow(dpy, fenster, x, y, static_cast<unsigned>(b), static_cast<unsigned>(h));
    // Only the server is done by now; the game redraws at its new size later, so a test must wait
    // for the picture.
    XSync(dpy, False);
}

void Buehne::fokusAufFenster() {
    // Simulated keys go to the window with the focus, and starteBildschirm starts no window
    // manager that would give it to the game.
    XSetInputFocus(dpy, fenster, RevertToParent, CurrentTime);
    XSync(dpy, False);
}

// Sends the message a window manager sends for the close button, so the program can shut down by
// itself. It may still be running on return, unlike after beendeSpiel.
void Buehne::schliesseFenster() {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenster;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, fenster, False, NoEventMask, &e);
    XSync(dpy, False);
}

void Buehne::beendeSpiel() {
    spiel_.beende();
    // From here on bild returns empty pictures instead of asking for a window that no longer
    // exists.
    fenster = 0;
}

void Buehne::beende() {
    beendeSpiel();
    // The connection is closed while the server still runs: Xlib ends the whole process when it
    // finds its server gone. dpy is null if no display ever came up.
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
    xvfb_.beende();
}

} // namespace e2e
