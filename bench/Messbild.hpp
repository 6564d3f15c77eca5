// The board of the window yardsticks (minimal_fenster with Qt, xlib_fenster with Xlib alone) and
// where the window measurement looks for it: 400 x 500 cells with the game's frame and a 60 x 60
// square outline that the game's letter keys move in steps of 20, computed into 32-bit pixels
// by the game's render rule (a pixel shows cell trunc(p / zoom), in single precision), with
// nothing of the library in between. Plain C++, so both yardsticks and the driver share it.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace messbild {

inline constexpr int breite = 400;
inline constexpr int hoehe = 500;
inline constexpr int seite = 60;               // the square's side
inline constexpr int schritt = 20;             // one key's step
inline constexpr int startX = 50, startY = 50; // the square's first top-left corner

// The window around the board as the game lays it out: a margin all round and between the
// board and the bar of labels below it.
inline constexpr int abstand = 4;
inline constexpr int zeilenhoehe = 37; // the bar's
inline constexpr int fensterBreite = breite + 2 * abstand;
inline constexpr int fensterHoehe = hoehe + zeilenhoehe + 3 * abstand;

// With this variable set (not empty), a program writes this line to standard error once it
// has painted its first picture.
inline constexpr const char* erstesBildVariable = "WIRKPULT_ERSTES_BILD";
inline constexpr const char* erstesBildZeile = "wirkpult: erstes Bild";

// The cell that pixel p shows at the zoom. The zoom stays within [0.1, 30) and a window far
// below 2^24 pixels, so the quotient fits an int.
inline int zelle(int p, float zoom) { return static_cast<int>(static_cast<float>(p) / zoom); }

// The first pixel that shows cell c (or a later one) at the zoom.
inline int ersterPixel(int c, float zoom) {
    int p = static_cast<int>(static_cast<float>(c) * zoom) - 1;
    if (p < 0) p = 0;
    while (zelle(p, zoom) < c) ++p;
    return p;
}

// Inclusive rectangles, in cells or in pixels.
struct Rechteck {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool leer() const { return x1 < x0 || y1 < y0; }
};

// The pixels that show cells r at the zoom.
inline Rechteck pixelVon(Rechteck r, float zoom) {
    return {ersterPixel(r.x0, zoom), ersterPixel(r.y0, zoom), ersterPixel(r.x1 + 1, zoom) - 1,
            ersterPixel(r.y1 + 1, zoom) - 1};
}

// The zoom a field's text asks for: the whole text one number in [0.1, 30), else none (0).
// Read without the locale, which Qt sets from the environment.
inline float zoomAus(const std::string& text) {
    float z = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), z);
    return fehler == std::errc{} && ende == text.data() + text.size() && z >= 0.1f && z < 30.0f ? z : 0;
}

class Bild {
public:
    float zoom = 1;
    int x = startX, y = startY; // the square's top-left corner

    Bild() { umriss(true); }

    // A key's text: one of the game's eight letters moves the square within the game's bounds;
    // the cells that changed, empty for any other key or a move that is not taken.
    Rechteck taste(char c) {
        int dx = 0, dy = 0;
        switch (c | 0x20) { // lower case
        case 'q': dx = -schritt, dy = -schritt; break;
        case 'w': dy = -schritt; break;
        case 'e': dx = schritt, dy = -schritt; break;
        case 'a': dx = -schritt; break;
        case 'd': dx = schritt; break;
        case 'y': dx = -schritt, dy = schritt; break;
        case 'x': dy = schritt; break;
        case 'c': dx = schritt, dy = schritt; break;
        default: return {};
        }
        if (x + dx < 1 || x + dx > 299 || y + dy < 10 || y + dy > 379) return {};
        umriss(false);
        const Rechteck alt{x, y, x + seite - 1, y + seite - 1};
        x += dx;
        y += dy;
        umriss(true);
        return {std::min(alt.x0, x), std::min(alt.y0, y), std::max(alt.x1, x + seite - 1),
                std::max(alt.y1, y + seite - 1)};
    }

    // The same in pixels at the zoom, cut to a picture of b x h pixels: the part to draw anew,
    // empty when there is none.
    Rechteck tasteInPixeln(char c, int b, int h) {
        const Rechteck zellen = taste(c);
        if (zellen.leer()) return {};
        Rechteck r = pixelVon(zellen, zoom);
        r.x1 = std::min(r.x1, b - 1);
        r.y1 = std::min(r.y1, h - 1);
        return r;
    }

    // Pixels r of an image `zeile` pixels per row, with its top-left pixel at pixel (0, 0).
    void fuelle(std::uint32_t* bild, std::size_t zeile, Rechteck r, std::uint32_t schwarz, std::uint32_t weiss) const {
        spalten_.resize(static_cast<std::size_t>(r.x1 - r.x0 + 1));
        for (int px = r.x0; px <= r.x1; ++px) spalten_[static_cast<std::size_t>(px - r.x0)] = zelle(px, zoom);
        for (int py = r.y0; py <= r.y1; ++py) {
            const int cy = zelle(py, zoom);
            std::uint32_t* z = bild + static_cast<std::size_t>(py) * zeile;
            for (int px = r.x0; px <= r.x1; ++px)
                z[px] = an(spalten_[static_cast<std::size_t>(px - r.x0)], cy) ? schwarz : weiss;
        }
    }

private:
    // The frame's lines run on across the whole raster, as the game's do.
    bool an(int cx, int cy) const {
        if (cy == 0 || cy == hoehe - 1 || cx == 0 || cx == breite - 1) return true;
        return cx < breite && cy < hoehe && zellen_[static_cast<std::size_t>(cy) * breite + cx];
    }

    void umriss(bool schwarz) {
        for (int i = 0; i < seite; ++i) {
            setze(x + i, y, schwarz);
            setze(x + i, y + seite - 1, schwarz);
            setze(x, y + i, schwarz);
            setze(x + seite - 1, y + i, schwarz);
        }
    }
    void setze(int cx, int cy, bool v) { zellen_[static_cast<std::size_t>(cy) * breite + cx] = v; }

    std::vector<std::uint8_t> zellen_ = std::vector<std::uint8_t>(static_cast<std::size_t>(breite) * hoehe);
    mutable std::vector<int> spalten_;
};

} // namespace messbild
