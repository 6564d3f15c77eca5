#include "wirkpult/pruefstand/Vergleich.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>

#include "wirkpult/Dateischreiber.hpp"
#include "wirkpult/Pngschreiber.hpp"
#include "wirkpult/Meldung.hpp"

namespace wirkpult::bank {

using ganz::i128;

namespace {

// The picture of a failed comparison: expected, board and difference side by side, each cell
// a square of pixels, the parts apart by a gap of another grey than the difference's.
constexpr std::uint8_t grauGesetzt = 0, grauLeer = 255, grauUnterschied = 128, grauLuecke = 192;
constexpr std::int64_t lueckeBreite = 8;    // pixels between two parts
constexpr std::int64_t kleinsteSeite = 256; // a small part is enlarged to about this many pixels
constexpr std::int64_t groessterMassstab = 16;
constexpr std::int64_t meisteBildpunkte = std::int64_t{1} << 26; // beyond this: no picture

// A cell of the board; off the board every cell is clear.
bool gesetzt(const Matrix& m, i128 x, i128 y) {
    return x >= 0 && x < Breite && y >= 0 && y < Hoehe &&
           m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// The longest name part kept as it is written: with "vergleich-" and ".png" well within the 255
// bytes most file systems allow a name.
constexpr std::size_t laengsterName = 200;

// The file for a name: vergleich-<name>.png, in the folder that WIRKPULT_VERGLEICHSBILDER names
// (made if need be), else in the working directory.
std::string bildpfad(const std::string& name) {
    // Letters, digits, '-' and '_' stand as they are, every other byte as '%' and its two hex
    // digits: distinct names give distinct files, and no name reaches outside the folder (a '/',
    // a '\\' or a '.' is written out as well).
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string teil;
    for (const char c : name) {
        const bool erlaubt = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '_';
        if (erlaubt) {
            teil += c;
        } else {
            const auto b = static_cast<unsigned char>(c);
            teil += '%';
            teil += hex[b >> 4];
            teil += hex[b & 15];
        }
    }
    if (teil.size() > laengsterName) {
        // A name too long for a file: its start and a hash of the whole, after a '~', which the
        // writing above never gives.
        std::uint64_t h = 14695981039346656037u; // FNV-1a, 64 bits
        for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
        teil.resize(laengsterName - 17);
        teil += '~';
        for (int i = 60; i >= 0; i -= 4) teil += hex[(h >> i) & 15];
    }
    const std::string datei = "vergleich-" + teil + ".png";
    const char* ordner = std::getenv("WIRKPULT_VERGLEICHSBILDER");
    if (!ordner || !*ordner) return datei;
    // The variable is in the system's narrow encoding; the path goes on as the bytes the file
    // writer takes, with the system's own separator (Windows': a backslash), as the message
    // names the file.
    const std::filesystem::path ort(ordner);
    std::error_code egal;
    std::filesystem::create_directories(ort, egal);
    return bilddatei::alsText(ort / datei);
}

// The three parts as PNG bytes; "" when the picture would be too large.
std::string vergleichsbild(const Soll& soll, const Matrix& ist) {
    const std::int64_t seite = std::max(soll.breite, soll.hoehe);
    const std::int64_t k = std::clamp<std::int64_t>(kleinsteSeite / seite, 1, groessterMassstab);
    const i128 breite = 3 * i128{soll.breite} * k + 2 * lueckeBreite, hoehe = i128{soll.hoehe} * k;
    if (breite * hoehe > meisteBildpunkte) return "";
    const auto b = static_cast<std::int64_t>(breite), teil = soll.breite * k + lueckeBreite;
    std::vector<std::uint8_t> punkte(static_cast<std::size_t>(breite * hoehe), grauLuecke);
    for (std::int64_t j = 0; j < soll.hoehe; ++j)
        for (std::int64_t i = 0; i < soll.breite; ++i) {
            const bool s = soll.bei(i, j), w = gesetzt(ist, soll.x + i, soll.y + j);
            const std::uint8_t grau[3] = {s ? grauGesetzt : grauLeer, w ? grauGesetzt : grauLeer,
                                          s != w ? grauUnterschied : grauLeer};
            for (std::int64_t n = 0; n < 3; ++n)
                for (std::int64_t dy = 0; dy < k; ++dy) {
                    auto* zeile = &punkte[static_cast<std::size_t>((j * k + dy) * b + n * teil + i * k)];
                    std::fill(zeile, zeile + k, grau[n]);
                }
        }
    return bilddatei::pngGrau(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(hoehe), punkte,
                              bilddatei::Packung::gepackt);
}

std::string zellText(i128 x, i128 y) {
    if (x < 0 || x >= Breite || y < 0 || y >= Hoehe) return "ausserhalb des Bretts";
    return "Zelle (" + std::to_string(static_cast<std::int64_t>(x)) + ", " +
           std::to_string(static_cast<std::int64_t>(y)) + ")";
}

// Each failed comparison is told: a message kind of its own.
std::atomic<std::uint64_t> vergleichsNummer{0};

} // namespace

Soll sollAusMatrix(const Matrix& erwartet) {
    Soll soll{0, 0, Breite, Hoehe, {}};
    soll.zellen.resize(static_cast<std::size_t>(Breite * Hoehe));
    for (std::int64_t y = 0; y < Hoehe; ++y)
        for (std::int64_t x = 0; x < Breite; ++x)
            soll.zellen[static_cast<std::size_t>(y * Breite + x)] =
                erwartet.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    return soll;
}

Soll sollAusText(std::int64_t x, std::int64_t y, const std::string& text, const std::string& name) {
    Soll soll{x, y, 0, 0, {}};
    const auto fehler = [&](const std::string& was) {
        return std::invalid_argument("Pruefstand::Vergleiche(\"" + name + "\"): Zeile " +
                                     std::to_string(soll.hoehe + 1) + " des erwarteten Textes " + was);
    };
    for (std::size_t anfang = 0; anfang < text.size();) {
        const std::size_t ende = std::min(text.find('\n', anfang), text.size());
        const auto laenge = static_cast<std::int64_t>(ende - anfang);
        if (soll.hoehe == 0) soll.breite = laenge;
        if (laenge != soll.breite)
            throw fehler("ist " + std::to_string(laenge) + " Zellen breit, die erste " + std::to_string(soll.breite) +
                         "; jede Zeile ist eine Reihe gleich vieler Zellen");
        for (std::size_t i = anfang; i < ende; ++i) {
            if (text[i] != '#' && text[i] != '.')
                throw fehler(std::string("hat das Zeichen '") + text[i] +
                             "'; gemeint sind '#' (gesetzt) und '.' (leer), wie AlsText sie schreibt");
            soll.zellen.push_back(text[i] == '#');
        }
        ++soll.hoehe;
        anfang = ende + 1;
    }
    return soll;
}

bool vergleicheMit(const Matrix& ist, const Soll& soll, const std::string& name, bool alsText) {
    std::int64_t anders = 0, erstesI = 0, erstesJ = 0;
    for (std::int64_t j = 0; j < soll.hoehe; ++j)
        for (std::int64_t i = 0; i < soll.breite; ++i)
            if (soll.bei(i, j) != gesetzt(ist, soll.x + i, soll.y + j) && anders++ == 0) {
                erstesI = i;
                erstesJ = j;
            }
    if (anders == 0) return true;

    std::string text = "Pruefstand::Vergleiche(\"" + name + "\"): " + std::to_string(anders) +
                       (anders == 1 ? " Zelle weicht" : " Zellen weichen") + " ab, die erste ";
    if (alsText)
        text += "in Zeile " + std::to_string(erstesJ + 1) + ", Spalte " + std::to_string(erstesI + 1) +
                " des erwarteten Textes (" + zellText(soll.x + erstesI, soll.y + erstesJ) + ")";
    else
        text += "bei " + zellText(soll.x + erstesI, soll.y + erstesJ);
    text += soll.bei(erstesI, erstesJ) ? ": erwartet gesetzt, auf dem Brett leer. "
                                       : ": erwartet leer, auf dem Brett gesetzt. ";
    const std::string pfad = bildpfad(name);
    std::string bild;
    try {
        bild = vergleichsbild(soll, ist);
    } catch (const std::bad_alloc&) {
    }
    if (!bild.empty() && bilddatei::schreibeGanz(pfad, bild)) {
        std::error_code egal;
        const auto ganz = std::filesystem::absolute(bilddatei::alsPfad(pfad), egal);
        text += "Das Bild dazu: " + (ganz.empty() ? pfad : bilddatei::alsText(ganz)) +
                " (links erwartet, in der Mitte das Brett, rechts grau, was abweicht)";
    } else {
        text += "Ein Bild dazu liess sich nicht nach " + pfad + " schreiben" +
                (bild.empty() ? std::string(" (zu gross oder kein Speicher)") : std::string());
    }
    melde("Pruefstand:Vergleiche:" + std::to_string(++vergleichsNummer), text);
    return false;
}

} // namespace wirkpult::bank
