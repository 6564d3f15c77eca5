/*
 * Runs a private, headless sway for the tests and starts the device helper and the program under
 * test inside it. The start of sway has to come first: it makes the runtime folder and finds the
 * two sockets, from which the environment of every later child is built. Keys then go in through
 * wtype, clicks and focus through swaymsg, device commands through a named pipe, and pictures come
 * back through grim as PPM files. The logs and saved screenshots lie outside the runtime folder,
 * so they outlast the teardown that removes it.
 */
#include "Waylandbuehne.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace wayland {
namespace {

// The path of a log that starts empty (the children append to theirs).
std::string neuesProtokoll(const std::string& pfad) {
    // The temporary stream truncates the file and closes it within this statement, so an empty
    // file exists before a child or a reader opens it.
    std::ofstream(pfad, std::ios::trunc);
    return pfad;
}

// The first entry of the folder whose name passes, or "".
std::string findeEintrag(const std::string& ordner, const std::function<bool(const std::string&)>& passt) {
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and so the result "".
    std::error_code fehler;
    for (const auto& e : std::filesystem::directory_iterator(ordner, fehler))
        if (const auto name = e.path().filename().string(); passt(name)) return name;
    return {};
}

} // namespace

// Only the file name of the built path is kept: /build/game/spiel with WIRKPULT_PROGRAMME=/tmp/p
// becomes /tmp/p/spiel. An empty variable counts as unset.
std::string programmPfad(const std::string& gebaut) {
    const char* kopien = std::getenv("WIRKPULT_PROGRAMME");
    if (!kopien || !*kopien) return gebaut;
    return (std::filesystem::path(kopien) / std::filesystem::path(gebaut).filename()).string();
}

std::string ablageOrdner(const std::string& gebaut) {
    const char* ordner = std::getenv("WIRKPULT_WAYLAND_ABLAGE");
    return ordner && *ordner ? ordner : gebaut;
}

// Takes only binary PPM with one byte per channel; for anything else it returns a default Bild.
// Width, height and pixels are set together at the end, so a picture is never half filled.
e2e::Bild lesePpm(const std::string& daten) {
    std::istringstream ein(daten);
    std::string art;
    int breite = 0, hoehe = 0, hoechst = 0;
    ein >> art >> breite >> hoehe >> hoechst;
    e2e::Bild b;
    if (!ein || art != "P6" || hoechst != 255 || breite <= 0 || hoehe <= 0) return b;
    ein.get(); // the one blank before the pixels
    // The header has no fixed length, so the stream tells where the pixels start. "P6", "1024 768"
    // and "255" on a line each take 16 bytes; the pixels need 3 * 786432 more, 2359312 bytes in
    // all.
    const auto anfang = static_cast<std::size_t>(ein.tellg());
    const auto anzahl = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe);
    if (daten.size() < anfang + 3 * anzahl) return b;
    b.breite = breite;
    b.hoehe = hoehe;
    b.px.resize(anzahl);
    // Read as unsigned, since a plain char may be signed and a byte above 127 would then spoil the
    // other channels when widened. The bytes 255, 128, 0 become 0xFF8000.
    const auto* p = reinterpret_cast<const unsigned char*>(daten.data() + anfang);
    for (std::size_t i = 0; i < anzahl; ++i, p += 3)
        b.px[i] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    return b;
}

bool Waylandbuehne::starte(const std::string& ablage, std::string& warum) {
    ablage_ = ablage;
    if (geteuid() == 0) {
        warum = "sway does not run as root (the tests run through als-nutzer, which switches to another user)";
        return false;
    }
    const char* wurzel = std::getenv("XDG_RUNTIME_DIR");
    if (!wurzel || !*wurzel) {
        warum = "XDG_RUNTIME_DIR is not set";
        return false;
    }
    // A folder of its own for every sway, so that its sockets are the only ones there.
    std::string vorlage = std::string(wurzel) + "/sway.XXXXXX";
    // mkdtemp writes the final name over the XXXXXX in place, hence the modifiable string. Only
    // after it succeeds is laufzeit_ set, which is what beende() later deletes.
    if (!mkdtemp(vorlage.data())) {
        warum = "no folder for sway in " + std::string(wurzel);
        return false;
    }
    laufzeit_ = vorlage;
    const std::string konfiguration = laufzeit_ + "/konfiguration";
    // Without borders and with every window at 0 0 of an output that is itself at 0 0, a point in
    // the window has the same coordinates on the screen; klick() and the pictures can use one set
    // of numbers. The temporary stream is closed here, so sway finds the file complete.
    std::ofstream(konfiguration) << "xwayland disable\n"
                                    "output HEADLESS-1 resolution 1024x768 position 0 0\n"
                                    "default_border none\n"
                                    "default_floating_border none\n"
                                    "focus_follows_mouse no\n"
                                    "for_window [app_id=\".*\"] floating enable, move position 0 0\n";
    const std::string protokoll = neuesProtokoll(ablage_ + ".sway.log");
    neuesProtokoll(ablage_ + ".swaymsg.log");
    neuesProtokoll(ablage_ + ".wtype.log");
    sway_ = e2e::Kindprozess::starte({"sway", "-c", konfiguration},
                                     {{"XDG_RUNTIME_DIR", laufzeit_},
                                      {"WLR_BACKENDS", "headless"},
                                      {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                      {"WLR_RENDERER", "pixman"},
                                      {"WAYLAND_DISPLAY", std::nullopt},
                                      {"DISPLAY", std::nullopt},
                                      {"SWAYSOCK", std::nullopt}},
                                     protokoll);
    if (!sway_.gestartet()) {
        warum = "sway cannot be executed (Debian package sway)";
        return false;
    }
    const auto frist = Uhr::now() + 10s;
    while (Uhr::now() < frist) {
        // Asked first in each round, so a sway that dies at once is reported with its log instead
        // of after the full wait.
        if (!sway_.laeuft()) {
            warum = "sway ended at its start (" + e2e::beschreibe(sway_.status().value_or(-1)) +
                    "); its log: " + Mitschrift(protokoll).ende();
            return false;
        }
        // The dot test leaves out the lock file beside the socket: "wayland-1" passes,
        // "wayland-1.lock" does not.
        waylandAnzeige_ = findeEintrag(laufzeit_, [](const std::string& n) {
            return n.rfind("wayland-", 0) == 0 && n.find('.') == std::string::npos;
        });
        const auto ipc = findeEintrag(laufzeit_, [](const std::string& n) {
            return n.rfind("sway-ipc.", 0) == 0 && n.size() > 5 && n.compare(n.size() - 5, 5, ".sock") == 0;
        });
        if (!waylandAnzeige_.empty() && !ipc.empty()) {
            // Must be set before the command below, because befehl() hands it to swaymsg through
            // umgebung(). If the command fails, the loop simply tries again until the time is up.
            swaySocket_ = laufzeit_ + "/" + ipc;
            // The output is there once sway answers a command.
            if (befehl({"-t", "get_outputs"})) return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    warum = "sway showed no sockets within 10 s; its log: " + Mitschrift(protokoll).ende();
    return false;
}

// Put together anew from the members on each call, so it is of use only once starte() has
// succeeded.
e2e::Umgebung Waylandbuehne::umgebung() const {
    e2e::Umgebung u = {{"XDG_RUNTIME_DIR", laufzeit_},
                       {"WAYLAND_DISPLAY", waylandAnzeige_},
                       {"SWAYSOCK", swaySocket_},
                       {"QT_QPA_PLATFORM", "wayland"},
                       // sway draws no decoration, and Qt's own would move the board.
                       {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "1"},
                       {"DISPLAY", std::nullopt},
                       {"XAUTHORITY", std::nullopt},
                       // An input method would take the keys before the board.
                       {"QT_IM_MODULE", std::nullopt},
                       {"XMODIFIERS", std::nullopt}};
    u.insert(u.end(), e2e::ohneQtSkalierung.begin(), e2e::ohneQtSkalierung.end());
    return u;
}

// True only for a normal exit with status 0; a signal or a missing status counts as failure.
bool Waylandbuehne::befehl(const std::vector<std::string>& argumente) {
    std::vector<std::string> argv{"swaymsg"};
    argv.insert(argv.end(), argumente.begin(), argumente.end());
    const auto st = e2e::fuehreAus(argv, 5s, umgebung(), ablage_ + ".swaymsg.log");
    return st && WIFEXITED(*st) && WEXITSTATUS(*st) == 0;
}

Ergebnis Waylandbuehne::starteGeraete(const std::string& pfad) {
    // Commands go through a named pipe (the kit's children read nothing on standard input);
    // held open for reading and writing here, it never blocks and ends the helper when closed.
    const std::string rohr = laufzeit_ + "/geraete";
    // O_CLOEXEC keeps this end out of children started later. One that inherited it would hold the
    // pipe open after beende() closes it, and the helper would see no end of its input.
    if (mkfifo(rohr.c_str(), 0600) != 0 || (geraeteEingabe_ = open(rohr.c_str(), O_RDWR | O_CLOEXEC)) < 0)
        return Ergebnis::fehler("no pipe for the device helper");
    const std::string protokoll = neuesProtokoll(ablage_ + ".geraete.log");
    geraeteAusgabe_ = Mitschrift(protokoll);
    geraete_ = e2e::Kindprozess::starte({pfad, rohr}, umgebung(), protokoll);
    if (!geraete_.gestartet()) return Ergebnis::fehler("cannot execute " + pfad);
    // The empty command sends nothing and only waits for the helper's first "ok", its sign that it
    // is ready.
    if (auto e = geraete(""); !e) return e;
    // The headless output draws the pointer into the picture: away from the window with it.
    if (!befehl({"seat", "-", "cursor", "set", "1023", "767"}))
        return Ergebnis::fehler("sway did not move the pointer");
    return Ergebnis::erfolg();
}

Ergebnis Waylandbuehne::geraete(const std::string& befehl) {
    if (!befehl.empty()) {
        const std::string zeile = befehl + "\n";
        if (write(geraeteEingabe_, zeile.data(), zeile.size()) != static_cast<ssize_t>(zeile.size()))
            return Ergebnis::fehler("the device helper takes no commands");
    }
    // Other output lines are passed over. Answers bear no number and are matched to commands by
    // order alone, so commands must go out one at a time.
    const auto antwort = geraeteAusgabe_.naechste(
        [](const std::string& z) { return z == "ok" || z.rfind("fehler", 0) == 0; }, 10s);
    if (antwort == "ok") return Ergebnis::erfolg();
    return Ergebnis::fehler("the device helper did not carry out \"" + befehl + "\": " + geraeteAusgabe_.ende());
}

Ergebnis Waylandbuehne::starteProgramm(const std::string& pfad, const std::string& appId) {
    // Kept because fokusWechseln() and schliesse() find the window by it; both need this call
    // first.
    appId_ = appId;
    const std::string protokoll = neuesProtokoll(ablage_ + "." + appId + ".log");
    ausgabe_ = Mitschrift(protokoll);
    programm_ = e2e::Kindprozess::starte({pfad}, umgebung(), protokoll);
    if (!programm_.gestartet()) return Ergebnis::fehler("cannot execute " + pfad);
    const auto frist = Uhr::now() + 15s;
    while (Uhr::now() < frist) {
        if (!programm_.laeuft())
            return Ergebnis::fehler(
                appId + " ended before its window showed: " + e2e::beschreibe(programm_.status().value_or(-1)) +
                "; output: " + programmProtokoll());
        // Fails while sway has no window of that app id.
        if (befehl({"[app_id=\"" + appId + "\"]", "focus"})) return Ergebnis::erfolg();
        std::this_thread::sleep_for(20ms);
    }
    return Ergebnis::fehler("no window of " + appId + " within 15 s; screen: " + sichere("kein-fenster") +
                            "; output: " + programmProtokoll());
}

Ergebnis Waylandbuehne::fokusWechseln() {
    // Going to another workspace and back takes the keyboard focus from the window and returns it;
    // the last command names the window explicitly.
    if (befehl({"workspace", "2"}) && befehl({"workspace", "1"}) && befehl({"[app_id=\"" + appId_ + "\"]", "focus"}))
        return Ergebnis::erfolg();
    return Ergebnis::fehler("sway did not move the focus");
}

Ergebnis Waylandbuehne::tippe(const std::vector<std::string>& argumente) {
    std::vector<std::string> argv{"wtype"};
    argv.insert(argv.end(), argumente.begin(), argumente.end());
    const auto st = e2e::fuehreAus(argv, 5s, umgebung(), ablage_ + ".wtype.log");
    if (st && WIFEXITED(*st) && WEXITSTATUS(*st) == 0) return Ergebnis::erfolg();
    return Ergebnis::fehler("wtype failed (" + (st ? e2e::beschreibe(*st) : std::string("not run")) +
                            "): " + Mitschrift(ablage_ + ".wtype.log").ende());
}

Ergebnis Waylandbuehne::klick(int x, int y, const std::string& knopf) {
    // The pointer must be in place before the press. It stays there after the click, so later
    // pictures show it at x, y.
    if (befehl({"seat", "-", "cursor", "set", std::to_string(x), std::to_string(y)}) &&
        befehl({"seat", "-", "cursor", "press", knopf}) && befehl({"seat", "-", "cursor", "release", knopf}))
        return Ergebnis::erfolg();
    return Ergebnis::fehler("sway did not carry out the click of " + knopf);
}

Ergebnis Waylandbuehne::schliesse() {
    // Success means that sway passed on the request, not that the program has ended.
    if (befehl({"[app_id=\"" + appId_ + "\"]", "kill"})) return Ergebnis::erfolg();
    return Ergebnis::fehler("sway did not ask " + appId_ + " to close");
}

e2e::Bild Waylandbuehne::bild() {
    const std::string pfad = laufzeit_ + "/bild.ppm";
    const auto st = e2e::fuehreAus({"grim", "-t", "ppm", pfad}, 5s, umgebung());
    if (!st || !WIFEXITED(*st) || WEXITSTATUS(*st) != 0) return {};
    return lesePpm(e2e::leseDatei(pfad));
}

std::string Waylandbuehne::sichere(const std::string& wozu) {
    // The number rises with every attempt, a failed one too, so no screenshot of this object
    // overwrites an earlier one.
    const auto pfad = ablage_ + "-" + std::to_string(++gesichert_) + "-" + wozu + ".png";
    const auto st = e2e::fuehreAus({"grim", pfad}, 5s, umgebung());
    if (!st || !WIFEXITED(*st) || WEXITSTATUS(*st) != 0) return "(no screenshot: grim failed)";
    return pfad;
}

Ergebnis Waylandbuehne::warte(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                              e2e::Bild* gefunden) {
    const e2e::Bildquelle q{[this] { return bild(); },
                            [this]() -> std::optional<std::string> {
                                // No text means that waiting may go on. A program that was never
                                // started counts as such, so the bare screen can be waited for
                                // too.
                                if (!programm_.gestartet() || programm_.laeuft()) return std::nullopt;
                                return e2e::beschreibe(programm_.status().value_or(-1)) +
                                       "; output: " + programmProtokoll();
                            },
                            [this](const std::string& wozu) { return sichere(wozu); }};
    return e2e::warteAufBild(q, was, frist, passt, gefunden);
}

// The clients go before sway, so they do not lose their display while still running, and the
// folder with sockets and pipe goes last. Resetting the descriptor and the folder name keeps a
// second call from closing or deleting them again.
void Waylandbuehne::beende() {
    programm_.beende();
    if (geraeteEingabe_ >= 0) close(geraeteEingabe_);
    geraeteEingabe_ = -1;
    geraete_.beende();
    sway_.beende();
    if (!laufzeit_.empty()) {
        std::error_code fehler;
        std::filesystem::remove_all(laufzeit_, fehler);
        laufzeit_.clear();
    }
}

} // namespace wayland
