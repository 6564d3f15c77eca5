// What the tests expect to see on the board, and how they read it off a screenshot.
//
// The expected cells come from the tests' reference walks (tests/referenz/Formen.hpp: the
// rectangle outline, the midpoint circle walk, glyphs from the project's font table) and are
// compared with the picture pixel by pixel, so nothing of the game's own drawing code decides
// what counts as right.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Ergebnis.hpp"

namespace e2e {

inline constexpr int brettBreite = 400;
inline constexpr int brettHoehe = 500;

// A screenshot of the program's window: 0xRRGGBB per pixel, row by row.
struct Bild {
    int breite = 0;
    int hoehe = 0;
    std::vector<std::uint32_t> px;

    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * breite + x]; }
    // Whether the rectangle (x, y, b, h) is the same in both pictures.
    bool gleicherAusschnitt(const Bild& o, int x, int y, int b, int h) const;
};

// A check of a screenshot: true when it shows what is awaited, else false, with what it shows
// instead in the second argument.
using Pruefung = std::function<bool(const Bild&, std::string&)>;

// What a stage polls while it waits for a picture: a screenshot (empty when none can be
// taken), how the program under test ended (nothing while it runs), and a screenshot kept for
// the failure message (its path, or why there is none).
struct Bildquelle {
    std::function<Bild()> bild;
    std::function<std::optional<std::string>()> beendet;
    std::function<std::string(const std::string&)> sichere;
};

// Polls q's screenshots until `passt` accepts one, which lands in `gefunden`; fails when the
// program ends first or `frist` passes.
Ergebnis warteAufBild(const Bildquelle& q, const std::string& was, std::chrono::milliseconds frist,
                      const Pruefung& passt, Bild* gefunden);

inline constexpr std::uint32_t schwarz = 0x000000;
inline constexpr std::uint32_t weiss = 0xffffff;

// 400 x 500 board cells, true for black. setze drops cells off the board.
struct Zellen {
    std::vector<std::uint8_t> z = std::vector<std::uint8_t>(brettBreite * brettHoehe);

    void setze(std::int64_t x, std::int64_t y) {
        if (x >= 0 && x < brettBreite && y >= 0 && y < brettHoehe) z[static_cast<std::size_t>(y * brettBreite + x)] = 1;
    }
    bool an(std::int64_t x, std::int64_t y) const { return z[static_cast<std::size_t>(y * brettBreite + x)] != 0; }
    Zellen& mit(const Zellen& o);
    bool operator==(const Zellen& o) const = default;
};

// A board position on the game's 20-cell grid: the top-left corner of a square or circle.
struct Ort {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const Ort&) const = default;
};
std::string text(Ort o);
inline void PrintTo(const Ort& o, std::ostream* os) { *os << text(o); }

Zellen rechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
Zellen kreis(std::int64_t x, std::int64_t y, std::int64_t r);         // corner of the bounding square
Zellen schrift(std::int64_t x, std::int64_t y, const std::string& s); // baseline's left end
Zellen linie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
// Whether every cell of teil is set in ganz.
bool enthaelt(const Zellen& ganz, const Zellen& teil);
// The game's two shapes: the 60 x 60 square and the circle of radius 30, by their corners.
Zellen quadratUndKreis(Ort quadrat, Ort kreis);

// The circle's places the game may choose: 14 x 17 corners from (10, 10) in steps of 20.
const std::vector<Ort>& kreisOrte();

// The colour the board should show at board pixel (px, py) with these cells at this zoom:
// the pixel shows cell trunc(p / zoom), worked out in single precision; cell rows 0 and 499
// and cell columns 0 and 399 are black across the whole picture.
std::uint32_t erwartetesPixel(const Zellen& zellen, float zoom, int px, int py);

// The board area of the window: 400 x 500 pixels at (4, 4).
inline constexpr int brettLinks = 4;
inline constexpr int brettOben = 4;

// Compares the board area with the cells at the zoom; empty when every pixel matches, else a
// description of the differences for a failure message.
std::optional<std::string> vergleiche(const Bild& bild, const Zellen& zellen, float zoom);
// The same as a check for warteAufBild: true when the board shows the cells at the zoom, else
// the differences in `warum`.
Pruefung zeigtZellen(Zellen zellen, float zoom);

// A zoom as the picture proves it: every board pixel shows the cell trunc(p / zoom), so the
// frame's cell column 0 is a black band `band` pixels wide, and the square's left edge, cell
// column 50, starts at pixel `kante`, where it is on the picture.
struct Zoomstufe {
    float zoom;
    int band;
    std::optional<int> kante;
};
// Empty when the picture (already known to show `brett` at s.zoom) has that band and edge, else
// what differs. Board row 250 shows a cell row away from the frame, with nothing in cell column 1.
std::optional<std::string> pruefeZoomstufe(const Bild& b, const Zellen& brett, const Zoomstufe& s);

// Reads the board at zoom 1: the cell under every pixel. Empty when a pixel of the board area
// is neither pure black nor pure white (then `grund` says which).
std::optional<Zellen> leseZellen(const Bild& bild, std::string* grund = nullptr);

// The circle places K for which the board shows exactly the square at `quadrat` and the
// circle at K inside the frame, and nothing else.
std::vector<Ort> findeKreise(const Zellen& gesehen, Ort quadrat);

// For a failure message: where the picture has a complete square or circle outline.
std::string beschreibeFormen(const Zellen& gesehen);

// Reads a line of text in the board font with its baseline's left end at (x, y). `verdeckt`
// are cells known to be black from other shapes: a glyph may or may not have them. Per
// character position (7 columns each), the bytes whose glyph and blank column fit the picture,
// for `anzahl` positions.
std::vector<std::vector<char>> leseSchrift(const Zellen& gesehen, const Zellen& verdeckt, std::int64_t x,
                                           std::int64_t y, int anzahl);

} // namespace e2e
