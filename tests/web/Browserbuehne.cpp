/*
 * Plays a user at a real Chromium: a node process drives the browser, and each request to it is
 * one line over a loopback TCP socket, answered on the same stream. starteBrowser has to succeed
 * before anything else can reach the page; oeffne then serves a folder and has the driver open its
 * address. Requests and answers alternate strictly, so an answer left unread would be taken for
 * that of the next request. The object keeps what a real device would remember (Shift, held
 * buttons, pointer position), and bytes read beyond one answer wait in gelesen_.
 */
#include "Browserbuehne.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>

namespace web {

namespace {

// The places the kit names by X keycode (evdev's code plus 8, as Xvfb has them).
struct Ort {
    KeyCode keycode;
    // The place in the terms of the DOM's KeyboardEvent.code, which no layout changes: the key
    // right of T is KeyY on a German keyboard too.
    const char* code;
};
// Read both ways: codeVon goes from keycode to code, the constructor from code to keycode. The
// digits stand as in their row, 1 to 9 and then 0, hence keycode 19 for Digit0.
constexpr std::array orte{
    Ort{24, "KeyQ"},   Ort{25, "KeyW"},   Ort{26, "KeyE"},   Ort{27, "KeyR"},     Ort{28, "KeyT"},
    Ort{29, "KeyY"},   Ort{30, "KeyU"},   Ort{38, "KeyA"},   Ort{39, "KeyS"},     Ort{40, "KeyD"},
    Ort{52, "KeyZ"},   Ort{53, "KeyX"},   Ort{54, "KeyC"},   Ort{10, "Digit1"},   Ort{11, "Digit2"},
    Ort{12, "Digit3"}, Ort{13, "Digit4"}, Ort{14, "Digit5"}, Ort{15, "Digit6"},   Ort{16, "Digit7"},
    Ort{17, "Digit8"}, Ort{18, "Digit9"}, Ort{19, "Digit0"}, Ort{111, "ArrowUp"}, Ort{116, "ArrowDown"},
};

// What a key gives under the two layouts, unshifted and shifted ("" none: a named key, whose
// `key` is fixed), and its Windows virtual key, which the browser reports as keyCode and
// which its text fields take their editing from.
struct Belegung {
    const char* code;
    const char* us;
    // Empty where Shift gives no character of its own; taste then falls back to the unshifted one,
    // so Shift with Numpad7 still gives "7".
    const char* usShift;
    // UTF-8, so one character may take two bytes: c3 bc is the German u umlaut.
    const char* de;
    const char* deShift;
    // Also used when only one layout lacks a character: Equal gives "=" under the US layout but is
    // a dead key under the German one.
    const char* name; // the `key` of a key that gives no character
    // One value for both layouts; for the digit row it is the digit's character code, so '1' is
    // 49.
    int vk;
};
// Letters and function keys are absent because taste computes them; a further key needs a row
// here, or it goes out as "Unidentified".
const std::vector<Belegung>& belegungen() {
    static const std::vector<Belegung> b = [] {
        std::vector<Belegung> v = {
            {"Digit1", "1", "!", "1", "!", "", '1'},
            {"Digit2", "2", "@", "2", "\"", "", '2'},
            {"Digit3", "3", "#", "3", "\xc2\xa7", "", '3'},
            {"Digit4", "4", "$", "4", "$", "", '4'},
            {"Digit5", "5", "%", "5", "%", "", '5'},
            {"Digit6", "6", "^", "6", "&", "", '6'},
            {"Digit7", "7", "&", "7", "/", "", '7'},
            {"Digit8", "8", "*", "8", "(", "", '8'},
            {"Digit9", "9", "(", "9", ")", "", '9'},
            {"Digit0", "0", ")", "0", "=", "", '0'},
            {"Minus", "-", "_", "\xc3\x9f", "?", "", 189},
            {"Equal", "=", "+", "", "", "Dead", 187},
            {"BracketLeft", "[", "{", "\xc3\xbc", "\xc3\x9c", "", 219},
            {"BracketRight", "]", "}", "+", "*", "", 221},
            {"Backslash", "\\", "|", "#", "'", "", 220},
            {"Semicolon", ";", ":", "\xc3\xb6", "\xc3\x96", "", 186},
            {"Quote", "'", "\"", "\xc3\xa4", "\xc3\x84", "", 222},
            {"Backquote", "`", "~", "", "", "Dead", 192},
            {"Comma", ",", "<", ",", ";", "", 188},
            {"Period", ".", ">", ".", ":", "", 190},
            {"Slash", "/", "?", "-", "_", "", 191},
            {"Space", " ", " ", " ", " ", "", 32},
            {"Numpad0", "0", "", "0", "", "", 96},
            {"Numpad1", "1", "", "1", "", "", 97},
            {"Numpad5", "5", "", "5", "", "", 101},
            {"Numpad7", "7", "", "7", "", "", 103},
            {"Numpad8", "8", "", "8", "", "", 104},
            {"NumpadAdd", "+", "", "+", "", "", 107},
            {"NumpadSubtract", "-", "", "-", "", "", 109},
            {"NumpadMultiply", "*", "", "*", "", "", 106},
            {"NumpadDivide", "/", "", "/", "", "", 111},
            {"NumpadDecimal", ".", "", ",", "", "", 110},
            {"Enter", "", "", "", "", "Enter", 13},
            {"NumpadEnter", "", "", "", "", "Enter", 13},
            {"Tab", "", "", "", "", "Tab", 9},
            {"Escape", "", "", "", "", "Escape", 27},
            {"Backspace", "", "", "", "", "Backspace", 8},
            {"Delete", "", "", "", "", "Delete", 46},
            {"Insert", "", "", "", "", "Insert", 45},
            {"Home", "", "", "", "", "Home", 36},
            {"End", "", "", "", "", "End", 35},
            {"PageUp", "", "", "", "", "PageUp", 33},
            {"PageDown", "", "", "", "", "PageDown", 34},
            {"ArrowUp", "", "", "", "", "ArrowUp", 38},
            {"ArrowDown", "", "", "", "", "ArrowDown", 40},
            {"ArrowLeft", "", "", "", "", "ArrowLeft", 37},
            {"ArrowRight", "", "", "", "", "ArrowRight", 39},
            {"ShiftLeft", "", "", "", "", "Shift", 16},
            {"ShiftRight", "", "", "", "", "Shift", 16},
            {"ControlLeft", "", "", "", "", "Control", 17},
            {"ControlRight", "", "", "", "", "Control", 17},
            {"AltLeft", "", "", "", "", "Alt", 18},
            {"AltRight", "", "", "", "", "Alt", 18},
            {"MetaLeft", "", "", "", "", "Meta", 91},
            {"MetaRight", "", "", "", "", "Meta", 92},
            {"CapsLock", "", "", "", "", "CapsLock", 20},
            {"ContextMenu", "", "", "", "", "ContextMenu", 93},
            {"NumLock", "", "", "", "", "NumLock", 144},
        };
        return v;
    }();
    return b;
}

// The letters: by their place, except that a German keyboard has Z and Y swapped.
bool buchstabe(const std::string& code, bool deutsch, std::string& key, bool shift, int& vk) {
    // On false, key and vk are untouched, so that the caller can go on to the table.
    if (code.size() != 4 || code.compare(0, 3, "Key") != 0 || code[3] < 'A' || code[3] > 'Z') return false;
    char c = code[3];
    if (deutsch && c == 'Y')
        c = 'Z';
    else if (deutsch && c == 'Z')
        c = 'Y';
    // Taken after the swap, as the virtual key follows the layout: KeyY under the German one gives
    // 90 ('Z') and "z", or "Z" with Shift.
    vk = c;
    key = std::string(1, shift ? c : static_cast<char>(c - 'A' + 'a'));
    return true;
}

} // namespace

// Empty for a keycode that the table lacks.
std::string Browserbuehne::codeVon(KeyCode k) {
    for (const auto& o : orte)
        if (o.keycode == k) return o.code;
    return "";
}

// Starts no process yet; it only fills the places that the kit's tests press by keycode, from the
// table that codeVon reads back.
Browserbuehne::Browserbuehne(std::string treiber, std::string ablage)
    : treiber_(std::move(treiber)), ablage_(std::move(ablage)) {
    const auto finde = [](const char* code) -> KeyCode {
        for (const auto& o : orte)
            if (std::string(o.code) == code) return o.keycode;
        // Stands for "not in the table"; the names asked for below are all there.
        return 0;
    };
    orte_.q = finde("KeyQ");
    orte_.w = finde("KeyW");
    orte_.e = finde("KeyE");
    orte_.a = finde("KeyA");
    orte_.d = finde("KeyD");
    orte_.x = finde("KeyX");
    orte_.c = finde("KeyC");
    orte_.rechtsVonT = finde("KeyY");
    orte_.linksVonX = finde("KeyZ");
    // Indexed by the digit, not by its position in the row: ziffer[0] is keycode 19, ziffer[1] is
    // 10.
    for (int i = 0; i < 10; ++i) orte_.ziffer[i] = finde(("Digit" + std::to_string(i)).c_str());
    orte_.hoch = finde("ArrowUp");
    orte_.runter = finde("ArrowDown");
}

// The order matters: the driver is asked to end and its answer awaited while the socket is open,
// then the processes are stopped, and only then does the profile folder that the browser worked in
// go.
Browserbuehne::~Browserbuehne() {
    if (verbindung_ >= 0) {
        schicke("ende");
        zeile();
        ::close(verbindung_);
    }
    knoten_.beende();
    server_.beende();
    if (!profil_.empty()) {
        // The overload with an error code, because an exception must not leave a destructor.
        std::error_code f;
        std::filesystem::remove_all(profil_, f);
    }
}

bool Browserbuehne::starteBrowser(std::string& warum, double skala) {
    skala_ = skala;
    const char* chromium = std::getenv("WIRKPULT_CHROMIUM");
    // An empty variable counts as unset.
    const std::string browser = chromium && *chromium ? chromium : "/usr/bin/chromium";
    if (::access(browser.c_str(), X_OK) != 0) {
        warum = "no Chromium at " + browser;
        return false;
    }
    // mkdtemp replaces the six X in place, so it needs a writable buffer of our own.
    std::string vorlage = (std::filesystem::temp_directory_path() / "wirkpult-chromium-XXXXXX").string();
    if (!::mkdtemp(vorlage.data())) {
        warum = "no profile folder";
        return false;
    }
    // Set only once the folder exists, since the destructor deletes whatever stands here.
    profil_ = vorlage;
    const std::string protokoll = ablage_ + ".treiber.log";
    std::error_code f;
    std::filesystem::remove(protokoll, f); // a log of an earlier run holds another port
    std::ostringstream s;
    // A stream writes 1.5 as "1.5" and 1 as "1", where std::to_string would add zeros.
    s << skala;
    // The window size goes over in CSS pixels, rounded up so that the scaled page is not smaller
    // than wanted: 1000 at scale 1.5 is 666.67 and becomes 667, while 1000 at 1.25 stays 800.
    knoten_ = e2e::Kindprozess::starte({"node", treiber_ + "/treiber.mjs", browser, profil_, s.str(),
                                        std::to_string(static_cast<int>(fensterBreite / skala + 0.999)),
                                        std::to_string(static_cast<int>(fensterHoehe / skala + 0.999))},
                                       {}, protokoll);
    if (!knoten_.gestartet()) {
        warum = "node could not be started";
        return false;
    }
    e2e::Mitschrift m(protokoll);
    // The driver's log doubles as the channel for its port: the wait ends with the first line that
    // begins with "port ".
    const auto z = m.naechste([](const std::string& s) { return s.rfind("port ", 0) == 0; }, 60s);
    if (!z) {
        warum = "the driver gave no port: " + m.ende();
        return false;
    }
    // From here on the destructor closes the socket, even if the connection below fails.
    verbindung_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(std::stoi(z->substr(5))));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(verbindung_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        warum = "no connection to the driver";
        return false;
    }
    return true;
}

// May be called again for another folder: the server before is ended first, and its log removed so
// that its old address is not read as the new one.
Ergebnis Browserbuehne::oeffne(const std::string& ordner, bool kopfzeilen) {
    server_.beende();
    const std::string protokoll = ablage_ + ".server.log";
    std::error_code f;
    std::filesystem::remove(protokoll, f);
    // For python3's own server, port 0 lets the system choose a free one, and -u keeps the line
    // with the address from waiting in an output buffer.
    if (kopfzeilen)
        server_ = e2e::Kindprozess::starte({"python3", WIRKPULT_WEBSERVER, ordner, "0"}, {}, protokoll);
    else
        server_ = e2e::Kindprozess::starte(
            {"python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", ordner, "0"}, {}, protokoll);
    e2e::Mitschrift m(protokoll);
    // Ours prints the address alone; python3's own "Serving HTTP on ... (http://...) ...".
    const auto z = m.naechste([](const std::string& s) { return s.find("http://") != std::string::npos; }, 20s);
    if (!z) return Ergebnis::fehler("the web server gave no address: " + m.ende());
    adresse_ = z->substr(z->find("http://"));
    // Cuts at the closing bracket of python3's message; an address that stands alone has neither
    // bracket nor space and stays whole.
    adresse_ = adresse_.substr(0, adresse_.find_first_of(") "));
    const auto a = frage({"oeffne", adresse_});
    if (a != "ok") return Ergebnis::fehler("opening " + adresse_ + ": " + a);
    return Ergebnis::erfolg();
}

// Adds the newline that ends a request.
bool Browserbuehne::schicke(const std::string& z) {
    const std::string t = z + "\n";
    std::size_t weg = 0;
    while (weg < t.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error here instead of a SIGPIPE that would end the test program.
        const auto n = ::send(verbindung_, t.data() + weg, t.size() - weg, MSG_NOSIGNAL);
        if (n <= 0) return false;
        weg += static_cast<std::size_t>(n);
    }
    return true;
}

// Appends whatever has arrived to gelesen_; false on an error, a closed connection or 30 s of
// silence. The limit holds for each wait, so a long answer may take longer in all.
bool Browserbuehne::mehr() {
    pollfd p{verbindung_, POLLIN, 0};
    if (::poll(&p, 1, 30000) <= 0) return false;
    char puffer[65536];
    const auto k = ::recv(verbindung_, puffer, sizeof puffer, 0);
    if (k <= 0) return false;
    gelesen_.append(puffer, static_cast<std::size_t>(k));
    return true;
}

// Exactly n bytes, first from what zeile left in the buffer; on false, the bytes read so far stay
// there.
bool Browserbuehne::lies(char* ziel, std::size_t n) {
    while (gelesen_.size() < n)
        if (!mehr()) return false;
    gelesen_.copy(ziel, n);
    gelesen_.erase(0, n);
    return true;
}

// The next line without its newline; what follows it, such as a picture's bytes, stays in gelesen_
// for lies.
std::optional<std::string> Browserbuehne::zeile() {
    for (;;) {
        const auto i = gelesen_.find('\n');
        if (i != std::string::npos) {
            std::string z = gelesen_.substr(0, i);
            gelesen_.erase(0, i + 1);
            return z;
        }
        if (!mehr()) return std::nullopt;
    }
}

// Joins the words with tabs and waits for one line of answer. Nothing is escaped, so a newline
// within a word would split the request in two and shift all later answers. An empty result means
// no connection, a failed exchange or an empty answer.
std::string Browserbuehne::frage(const std::vector<std::string>& worte) {
    if (verbindung_ < 0) return "";
    std::string z;
    for (const auto& w : worte) z += (z.empty() ? "" : "\t") + w;
    if (!schicke(z)) return "";
    return zeile().value_or("");
}

// Works out what the browser would report for the key at this place: function keys by number,
// letters by buchstabe, the rest from the table.
void Browserbuehne::taste(const std::string& code, bool runter, bool wiederholung) {
    const bool shift = shiftLinks_ || shiftRechts_;
    std::string key, text;
    int vk = 0;
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        key = code; // F1 .. F12
        // F1 is 112, so F5 becomes 116 and F12 123.
        vk = 111 + std::stoi(code.substr(1));
    } else if (!buchstabe(code, deutsch_, key, shift, vk)) {
        for (const auto& b : belegungen()) {
            if (code != b.code) continue;
            const char* z = deutsch_ ? (shift && *b.deShift ? b.deShift : b.de)
                                     : (shift && *b.usShift ? b.usShift : b.us);
            key = *z ? z : b.name;
            // The right Alt key is AltGr on a German keyboard; its virtual key stays that of Alt.
            if (code == "AltRight" && deutsch_) key = "AltGraph";
            vk = b.vk;
            break;
        }
    }
    // Also keeps key[0] below meaningful; vk stays 0 for such a key.
    if (key.empty()) key = "Unidentified";
    // Tells characters from names: a name is ASCII and longer than one byte, while a character
    // beyond ASCII starts with a byte from 0xc0 up. The paragraph sign (c2 a7) counts as a
    // character, "F1" does not.
    const bool zeichen = key.size() == 1 ||
                         (static_cast<unsigned char>(key[0]) >= 0xc0 && key.size() <= 4 && key != "Dead");
    if (runter && zeichen) text = key;
    // Enter has a name as its key and yet enters text, a carriage return on the way down.
    if (code == "Enter" || code == "NumpadEnter") text = runter ? "\r" : "";
    // Each side has its own flag, so letting go of one Shift key keeps the level while the other
    // is held.
    if (code == "ShiftLeft") shiftLinks_ = runter;
    if (code == "ShiftRight") shiftRechts_ = runter;
    frage({"taste", runter ? "keyDown" : "keyUp", code, key, text, std::to_string(vk), wiederholung ? "1" : "0"});
}

void Browserbuehne::halte(const std::string& code, std::chrono::milliseconds dauer) {
    // Fixed before the first press, so the time the requests take counts towards the duration.
    const auto ende = e2e::Uhr::now() + dauer;
    taste(code, true);
    while (e2e::Uhr::now() < ende) {
        std::this_thread::sleep_for(33ms);
        // Marked as a repetition, as a held key sends them, here about 30 a second at most. A
        // duration of zero gives a plain press and release.
        taste(code, true, true);
    }
    taste(code, false);
}

void Browserbuehne::druecke(KeyCode k) { tippe(codeVon(k)); }

void Browserbuehne::zeigerAuf(double x, double y) {
    // Kept because knopf gets no coordinates and acts where the pointer last went.
    zeigerX_ = x;
    zeigerY_ = y;
    // A move names just one held button, left before right before middle; the mask beside it
    // carries them all.
    const char* knopf = knoepfe_ & 1 ? "left" : knoepfe_ & 2 ? "right" : knoepfe_ & 4 ? "middle" : "none";
    frage({"zeiger", "mouseMoved", std::to_string(x / skala_), std::to_string(y / skala_), knopf,
           std::to_string(knoepfe_)});
}

// k must be 0 (left), 1 (middle) or 2 (right); it indexes both arrays unchecked.
void Browserbuehne::knopf(int k, bool runter) {
    static const char* namen[] = {"left", "middle", "right"};
    // The mask's order differs from the buttons': middle is button 1 but bit 4, right is button 2
    // but bit 2.
    static const unsigned bits[] = {1, 4, 2};
    if (runter)
        knoepfe_ |= bits[k];
    else
        knoepfe_ &= ~bits[k];
    // The mask goes out as it is after the change: a lone left button sends 1 when pressed and 0
    // when released.
    frage({"zeiger", runter ? "mousePressed" : "mouseReleased", std::to_string(zeigerX_ / skala_),
           std::to_string(zeigerY_ / skala_), namen[k], std::to_string(knoepfe_)});
}

void Browserbuehne::klick(double x, double y) {
    zeigerAuf(x, y);
    knopf(0, true);
    knopf(0, false);
}

// One event of 100 per notch, the sign giving the direction: -3 sends three of -100, and 0 only
// moves the pointer.
void Browserbuehne::rad(int notches, double x, double y) {
    zeigerAuf(x, y);
    for (int i = 0; i < std::abs(notches); ++i)
        frage({"rad", std::to_string(x / skala_), std::to_string(y / skala_), "0", notches > 0 ? "100" : "-100"});
}

// The answer has two parts, a line with width and height and then three raw bytes per pixel. Any
// failure gives an empty picture.
Bild Browserbuehne::bild() {
    if (!schicke("bild")) return {};
    const auto kopf = zeile();
    if (!kopf || kopf->rfind("bild\t", 0) != 0) return {};
    std::istringstream s(kopf->substr(5));
    int b = 0, h = 0;
    s >> b >> h;
    if (b <= 0 || h <= 0) return {};
    // Widened before multiplying, so that the product is not computed in int.
    std::string rgb(static_cast<std::size_t>(b) * static_cast<std::size_t>(h) * 3, '\0');
    if (!lies(rgb.data(), rgb.size())) return {};
    Bild bild;
    bild.breite = b;
    bild.hoehe = h;
    bild.px.resize(static_cast<std::size_t>(b) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < bild.px.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * i;
        // Packed as 0xRRGGBB: the bytes 255, 128, 0 become 0xff8000.
        bild.px[i] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return bild;
}

std::string Browserbuehne::sichere(const std::string& wozu) {
    // The counter keeps names apart when the same purpose comes twice; it also advances when the
    // screenshot fails.
    const auto pfad = ablage_ + "-" + std::to_string(++gesichert_) + "-" + wozu + ".png";
    const auto a = frage({"sichere", pfad});
    return a == "ok" ? pfad : "(no screenshot: " + a + ")";
}

// The expression has to fit on one line, as frage sends it unescaped. `warum` may be null;
// otherwise it gets the driver's whole answer on failure.
std::optional<std::string> Browserbuehne::werte(const std::string& ausdruck, std::string* warum) {
    const auto a = frage({"werte", ausdruck});
    if (a.rfind("ok\t", 0) == 0) return a.substr(3);
    if (warum) *warum = a;
    return std::nullopt;
}

std::vector<std::string> Browserbuehne::konsole() {
    std::vector<std::string> neu;
    const auto a = frage({"konsole"});
    if (a.rfind("ok\t", 0) != 0) return neu;
    // A JSON array of strings, as the driver writes it.
    const std::string j = a.substr(3);
    std::string t;
    // Whether i is inside a string; the brackets and commas between strings are skipped.
    bool drin = false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const char c = j[i];
        if (!drin) {
            if (c == '"') drin = true, t.clear();
            continue;
        }
        if (c == '\\' && i + 1 < j.size()) {
            const char n = j[++i];
            // An escaped quote or backslash stands for itself, and because it is consumed here, it
            // cannot end the string.
            t += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else if (c == '"') {
            drin = false;
            neu.push_back(t);
        } else {
            t += c;
        }
    }
    return neu;
}

// Lines that `passt` refuses are dropped for good; those behind the accepted one stay in zeilen_
// for the next call.
std::optional<std::string> Browserbuehne::warteAufZeile(const std::function<bool(const std::string&)>& passt,
                                                        std::chrono::milliseconds frist) {
    const auto ende = e2e::Uhr::now() + frist;
    for (;;) {
        while (!zeilen_.empty()) {
            std::string z = std::move(zeilen_.front());
            zeilen_.erase(zeilen_.begin());
            if (passt(z)) return z;
        }
        // Checked after the queue is empty, so even with no time left the lines already fetched
        // are looked at.
        if (e2e::Uhr::now() >= ende) return std::nullopt;
        for (auto& z : konsole()) zeilen_.push_back(std::move(z));
        if (zeilen_.empty()) std::this_thread::sleep_for(20ms);
    }
}

Ergebnis Browserbuehne::warte(const std::string& was, std::chrono::milliseconds frist, const e2e::Pruefung& passt,
                              Bild* gefunden) {
    // Gives the kit's polling its three means: a picture, a reason to stop early once the driver
    // has ended, and a way to save a screenshot.
    const e2e::Bildquelle q{[this] { return bild(); },
                            [this]() -> std::optional<std::string> {
                                if (knoten_.laeuft()) return std::nullopt;
                                return "the driver ended: " + e2e::Mitschrift(ablage_ + ".treiber.log").ende();
                            },
                            [this](const std::string& wozu) { return sichere(wozu); }};
    return e2e::warteAufBild(q, was, frist, passt, gefunden);
}

} // namespace web
