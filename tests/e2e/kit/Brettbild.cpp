/*
 * Builds the pictures the tests expect and compares screenshots with them, or reads a screenshot
 * back into cells and looks for shapes and text there. Expected cells come from the reference
 * walks through zellenDes, are merged with mit, and get zoom and frame pixel by pixel in
 * erwartetesPixel. The way back starts at leseZellen, whose cells still hold the frame, so
 * findeKreise adds the frame to its candidates before it compares. warteAufBild joins this to a
 * running program by polling a Bildquelle until a Pruefung accepts a picture.
 */
#include "Brettbild.hpp"

#include <cstdio>
#include <thread>
#include <utility>

#include "referenz/Formen.hpp"

namespace e2e {

namespace {

bool rahmen(std::int64_t x, std::int64_t y) { return x == 0 || y == 0 || x == brettBreite - 1 || y == brettHoehe - 1; }

// The 16 bytes are enough for any value: even a full 32-bit number takes only '#', 8 digits and
// the terminator.
std::string farbe(std::uint32_t c) {
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "#%06x", static_cast<unsigned>(c));
    return puffer;
}

} // namespace

bool Bild::gleicherAusschnitt(const Bild& o, int x, int y, int b, int h) const {
    // Pictures of different sizes count as different, so an empty picture never equals a real one.
    if (o.breite != breite || o.hoehe != hoehe) return false;
    // The area is cut at the right and bottom edge only; x and y must not be negative.
    for (int j = y; j < y + h && j < hoehe; ++j)
        for (int i = x; i < x + b && i < breite; ++i)
            if (at(i, j) != o.at(i, j)) return false;
    return true;
}

// Changes this object and returns it, so that calls can be chained.
Zellen& Zellen::mit(const Zellen& o) {
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = static_cast<std::uint8_t>(z[i] | o.z[i]);
    return *this;
}

std::string text(Ort o) {
    // Appended piece by piece here and below: a literal + a string gives a false -Wrestrict
    // under g++ 12 -O3 (the benchmarks' build).
    std::string s = "(";
    s.append(std::to_string(o.x)).append(", ").append(std::to_string(o.y)).append(")");
    return s;
}

namespace {

// The board cells of a reference walk, walk(zelle) handing each cell to zelle.
template <class Walk>
Zellen zellenDes(Walk walk) {
    // Starts all white, and setze ignores cells outside the board, so a shape that sticks out is
    // cut off there.
    Zellen c;
    walk(referenz::aufsBrett([&c](std::int64_t x, std::int64_t y) { c.setze(x, y); }));
    return c;
}

} // namespace

Zellen rechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    return zellenDes([&](auto zelle) { referenz::rechteck(x, y, b, h, zelle); });
}

Zellen kreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    return zellenDes([&](auto zelle) { referenz::kreis(x, y, r, zelle); });
}

Zellen schrift(std::int64_t x, std::int64_t y, const std::string& s) {
    return zellenDes([&](auto zelle) { referenz::text(x, y, s, zelle); });
}

Zellen linie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return zellenDes([&](auto zelle) { referenz::linie(x1, y1, x2, y2, zelle); });
}

bool enthaelt(const Zellen& ganz, const Zellen& teil) {
    // Extra cells in ganz do not matter, and an empty teil is contained in every picture.
    for (std::size_t i = 0; i < teil.z.size(); ++i)
        if (teil.z[i] && !ganz.z[i]) return false;
    return true;
}

// mit returns a reference to the temporary square; returning by value copies the cells before that
// temporary dies.
Zellen quadratUndKreis(Ort quadrat, Ort k) { return rechteck(quadrat.x, quadrat.y, 60, 60).mit(kreis(k.x, k.y, 30)); }

const std::vector<Ort>& kreisOrte() {
    static const auto orte = [] {
        std::vector<Ort> o;
        // x runs from 10 to 270 and y from 10 to 330, column by column, 238 places in all.
        for (std::int64_t i = 0; i < 14; ++i)
            for (std::int64_t j = 0; j < 17; ++j) o.push_back({10 + 20 * i, 10 + 20 * j});
        return o;
    }();
    return orte;
}

std::uint32_t erwartetesPixel(const Zellen& zellen, float zoom, int px, int py) {
    // Single precision on purpose: at zoom 1.1 the pixel 55 lands on cell 50 only because
    // the quotient rounds up to 50.0f.
    const float qx = static_cast<float>(px) / zoom;
    const float qy = static_cast<float>(py) / zoom;
    const auto x = static_cast<std::int64_t>(qx);
    const auto y = static_cast<std::int64_t>(qy);
    // The range is tested before an, which does not check it: at zoom 0.5 pixel 300 is already
    // cell 600.
    if (x >= 0 && x < brettBreite && y >= 0 && y < brettHoehe && zellen.an(x, y)) return schwarz;
    // Frame rows and columns go on past the board's cells: at zoom 0.5 pixel (300, 0) is cell
    // (600, 0), black because its row is 0.
    return rahmen(x, y) ? schwarz : weiss;
}

std::optional<std::string> vergleiche(const Bild& bild, const Zellen& zellen, float zoom) {
    // at does not check its arguments, so a window smaller than 404 x 504 has to be turned away
    // before the loop.
    if (bild.breite < brettLinks + brettBreite || bild.hoehe < brettOben + brettHoehe)
        return "the window is only " + std::to_string(bild.breite) + " x " + std::to_string(bild.hoehe) + " pixels";
    long falsch = 0;
    std::string beispiele;
    for (int py = 0; py < brettHoehe; ++py)
        for (int px = 0; px < brettBreite; ++px) {
            const auto soll = erwartetesPixel(zellen, zoom, px, py);
            const auto ist = bild.at(brettLinks + px, brettOben + py);
            if (soll == ist) continue;
            // Only the first five differences are spelled out; the rest are just counted, which
            // keeps the message short.
            if (++falsch <= 5)
                beispiele += " board pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") is " + farbe(ist) +
                             ", expected " + farbe(soll) + ";";
        }
    if (falsch == 0) return std::nullopt;
    return std::to_string(falsch) + " board pixels differ from the expected picture at zoom " + std::to_string(zoom) +
           ":" + beispiele;
}

Pruefung zeigtZellen(Zellen zellen, float zoom) {
    // The check owns its cells, so it may outlive the caller's. warum is written only when the
    // picture does not fit.
    return [zellen = std::move(zellen), zoom](const Bild& bild, std::string& warum) {
        const auto abweichung = vergleiche(bild, zellen, zoom);
        if (abweichung) warum = *abweichung;
        return !abweichung;
    };
}

std::optional<Zellen> leseZellen(const Bild& bild, std::string* grund) {
    if (bild.breite < brettLinks + brettBreite || bild.hoehe < brettOben + brettHoehe) {
        if (grund) *grund = "window too small for the board";
        return std::nullopt;
    }
    Zellen c;
    for (int y = 0; y < brettHoehe; ++y)
        for (int x = 0; x < brettBreite; ++x) {
            const auto p = bild.at(brettLinks + x, brettOben + y);
            // The frame's black pixels are set like any others, so the result contains the frame.
            // Any third colour ends the reading.
            if (p == schwarz) {
                c.setze(x, y);
            } else if (p != weiss) {
                if (grund)
                    *grund = "board pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + farbe(p) +
                             ", neither black nor white";
                return std::nullopt;
            }
        }
    return c;
}

namespace {

// The frame's far sides must fall on column 399 and row 499, as on a board that was read, or
// findeKreise could never find a match.
Zellen mitRahmen(Zellen c) { return c.mit(rechteck(0, 0, brettBreite - 1, brettHoehe - 1)); }

// The cells of one shape as offsets from its corner, for a quick first test at every place.
std::vector<Ort> zellenVon(const Zellen& c) {
    // Board positions equal offsets only because the callers draw their shape with its corner at
    // (0, 0).
    std::vector<Ort> o;
    for (std::int64_t y = 0; y < brettHoehe; ++y)
        for (std::int64_t x = 0; x < brettBreite; ++x)
            if (c.an(x, y)) o.push_back({x, y});
    return o;
}

// Asks only whether the shape's own cells are black, not whether others are white, so shapes that
// touch or cross are still found. A shape partly off the board is not.
bool alleSchwarz(const Zellen& gesehen, const std::vector<Ort>& form, Ort bei) {
    for (const auto& z : form) {
        const auto x = bei.x + z.x;
        const auto y = bei.y + z.y;
        if (x < 0 || x >= brettBreite || y < 0 || y >= brettHoehe || !gesehen.an(x, y)) return false;
    }
    return true;
}

const std::vector<Ort>& kreisZellen() {
    // Built on the first call and kept, since zellenVon goes through all 200000 cells.
    static const auto z = zellenVon(kreis(0, 0, 30));
    return z;
}

const std::vector<Ort>& quadratZellen() {
    static const auto z = zellenVon(rechteck(0, 0, 60, 60));
    return z;
}

} // namespace

std::vector<Ort> findeKreise(const Zellen& gesehen, Ort quadrat) {
    std::vector<Ort> treffer;
    for (const auto& k : kreisOrte()) {
        // The quick test spares most places the building and comparing of a whole board. The
        // equality after it is what decides: one extra black cell, from a text for instance, rules
        // the place out.
        if (!alleSchwarz(gesehen, kreisZellen(), k)) continue;
        if (mitRahmen(quadratUndKreis(quadrat, k)) == gesehen) treffer.push_back(k);
    }
    return treffer;
}

std::string beschreibeFormen(const Zellen& gesehen) {
    std::string quadrate;
    for (std::int64_t x = 10; x <= 290; x += 20)
        for (std::int64_t y = 10; y <= 370; y += 20)
            if (alleSchwarz(gesehen, quadratZellen(), {x, y})) quadrate.append(" ").append(text({x, y}));
    std::string kreise;
    for (const auto& k : kreisOrte())
        if (alleSchwarz(gesehen, kreisZellen(), k)) kreise.append(" ").append(text(k));
    long innen = 0;
    // Leaves out the outermost ring, so an empty board counts 0; each cell adds 0 or 1.
    for (std::int64_t y = 1; y < brettHoehe - 1; ++y)
        for (std::int64_t x = 1; x < brettBreite - 1; ++x) innen += gesehen.an(x, y);
    return "the board shows " + std::to_string(innen) +
           " black cells inside the frame; complete squares at:" + (quadrate.empty() ? " none" : quadrate) +
           "; complete circles at:" + (kreise.empty() ? " none" : kreise);
}

std::vector<std::vector<char>> leseSchrift(const Zellen& gesehen, const Zellen& verdeckt, std::int64_t x,
                                           std::int64_t y, int anzahl) {
    // A cell off the board or under another shape says nothing about the glyph.
    const auto unbekannt = [&](std::int64_t cx, std::int64_t cy) {
        // The range comes first, since verdeckt.an must not be asked about a cell off the board.
        return cx < 0 || cx >= brettBreite || cy < 0 || cy >= brettHoehe || rahmen(cx, cy) || verdeckt.an(cx, cy);
    };
    std::vector<std::vector<char>> ergebnis;
    for (int pos = 0; pos < anzahl; ++pos) {
        const auto x0 = x + 7 * pos;
        std::vector<char> passend;
        // Each printable byte is tried and all that fit are kept. A position with no readable cell
        // fits all 96 of them, and one that matches no glyph gets an empty list, so positions
        // never shift.
        for (unsigned b = 32; b <= 127; ++b) {
            bool passt = true;
            for (int k = 0; k < 7 && passt; ++k)
                for (int i = 0; i < 8 && passt; ++i) {
                    const auto cx = x0 + k;
                    // The eight glyph rows end just above the baseline: for y = 120 they are rows
                    // 112 to 119.
                    const auto cy = y - 8 + i;
                    if (unbekannt(cx, cy)) continue;
                    passt = gesehen.an(cx, cy) == referenz::glyphenPunkt(static_cast<unsigned char>(b), k, i);
                }
            if (passt) passend.push_back(static_cast<char>(b));
        }
        ergebnis.push_back(std::move(passend));
    }
    return ergebnis;
}

Ergebnis warteAufBild(const Bildquelle& q, const std::string& was, std::chrono::milliseconds frist,
                      const Pruefung& passt, Bild* gefunden) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    std::string warum = "no screenshot could be taken";
    do {
        // An empty picture is not shown to passt; warum then keeps the reason from the last real
        // one.
        if (auto b = q.bild(); b.breite > 0) {
            warum.clear();
            if (passt(b, warum)) {
                if (gefunden) *gefunden = std::move(b);
                return Ergebnis::erfolg();
            }
        }
        // Asked only after the picture, so a last fitting screenshot still counts when the program
        // has just ended. At least one picture is tried, even with a frist of 0.
        if (const auto wie = q.beendet())
            return Ergebnis::fehler("waiting for " + was + ": the program ended (" + *wie + ")");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < ende);
    return Ergebnis::fehler("waited " + std::to_string(frist.count()) + " ms for " + was + "; last picture: " + warum +
                            "; screen: " + q.sichere("warten"));
}

std::optional<std::string> pruefeZoomstufe(const Bild& b, const Zellen& brett, const Zoomstufe& s) {
    // Counts black pixels from the left in board row 250. At zoom 1.1 pixels 0 and 1 show cell 0
    // and pixel 2 shows cell 1, so the band is 2 wide. The picture must cover the whole board, as
    // at does not check.
    int band = 0;
    while (band < brettBreite && b.at(brettLinks + band, brettOben + 250) == schwarz) ++band;
    if (band != s.band)
        return "at zoom " + std::to_string(s.zoom) + " the frame is " + std::to_string(band) + " pixels wide, not " +
               std::to_string(s.band);
    if (!s.kante) return std::nullopt;
    // A board row through the square's left edge where the cell left of the edge is clear.
    const auto zelle = [&](int p) { return static_cast<std::int64_t>(static_cast<float>(p) / s.zoom); };
    for (int py = 0; py < brettHoehe; ++py) {
        const auto zeile = zelle(py);
        // Rows 51 to 109 cross the left side of the square at (50, 50) without its top and bottom
        // lines. Rows where another shape blackens the neighbouring cell prove nothing and are
        // skipped; the first usable row decides.
        if (zeile <= 50 || zeile >= 110 || brett.an(zelle(*s.kante - 1), zeile)) continue;
        if (b.at(brettLinks + *s.kante, brettOben + py) != schwarz ||
            b.at(brettLinks + *s.kante - 1, brettOben + py) != weiss)
            return "at zoom " + std::to_string(s.zoom) + " the square's left edge does not start at pixel " +
                   std::to_string(*s.kante) + " in board row " + std::to_string(py);
        return std::nullopt;
    }
    return "no board row shows the square's left edge alone";
}

} // namespace e2e
