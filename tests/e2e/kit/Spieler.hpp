// A bot that plays the demo game through real key presses, reading the board from screenshots.
//
// It knows where it put the square and reads the circle's place off the picture: after every
// key it waits until the board shows exactly the square at its new place and one circle of
// radius 30 on the game's grid, and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Buehne.hpp"

namespace e2e {

// One of the game's eight moves and the physical key that gives it under the layout.
struct Richtung {
    const char* name; // the key name the game reacts to
    KeyCode taste;
    std::int64_t dx;
    std::int64_t dy;
};

class Spieler {
public:
    // Plays the game that runs on `buehne`, with the keys named by place there.
    explicit Spieler(Spielbuehne& buehne) : buehne_(buehne) {}

    // The eight moves by the keys' places: under German the key left of X gives "Y".
    std::vector<Richtung> richtungen(bool deutsch) const;
    // The key that produces "Z", which the game ignores.
    KeyCode tasteZ(bool deutsch) const;
    const Richtung& richtung(const std::vector<Richtung>& alle, std::int64_t dx, std::int64_t dy) const;

    // Waits for the first picture: the square at (50, 50) and one circle; sets `kreis`.
    Ergebnis ersterStand(Bild* gefunden = nullptr);
    // Presses the key of `r` and waits until the board shows the move, counting a catch when
    // the square lands on the circle (and then reading the circle's new place).
    Ergebnis zug(const Richtung& r);
    // The key that gives "Z" (which moves nothing: the next move is the only one that shows),
    // then every move once, round from (50, 50) back to it.
    Ergebnis runde(const std::vector<Richtung>& alle, bool deutsch);
    // The way a key took shows when it is held: with nothing focused every repeat is a key for
    // the game, with the board focused only the press is. Holds a key towards the border from
    // (50, 50) and checks that the square stops at the border, or moved one step.
    Ergebnis gehalten(const std::vector<Richtung>& alle, bool brettFokus);
    // Steers the square onto the circle until five catches, then reads the time text.
    Ergebnis spieleZuEnde(const std::vector<Richtung>& alle);
    // Waits until the time label differs from the one in `vorher`.
    Ergebnis warteAufLaufendeZeit(const Bild& vorher);
    // Waits until the rectangle (x, y, b, h) of the window has not changed for `ruhe`.
    Ergebnis warteAufRuhe(const std::string& was, int x, int y, int b, int h, std::chrono::milliseconds ruhe,
                          Bild* gefunden = nullptr);

    Ort quadrat{50, 50};
    Ort kreis{};
    int faenge = 0;
    std::optional<Uhr::time_point> ersteTaste;
    Uhr::time_point letzteTaste{};
    // After the fifth catch: the number of the time text (smallest and largest reading, which
    // differ only where the square or circle hides a cell that would tell two digits apart).
    std::int64_t zeitKleinst = -1;
    std::int64_t zeitGroesst = -1;

    // The time label at the left end of the bottom bar (the bar is 400 x 37 at (4, 508)).
    static constexpr int labelX = 4, labelY = 508, labelB = 120, labelH = 37;

private:
    Ergebnis warteAufZeittext();

    Spielbuehne& buehne_;
};

// Waits until the board shows `brett` at the zoom s.zoom, then checks its band and edge
// (pruefeZoomstufe).
Ergebnis warteAufZoomstufe(Spielbuehne& buehne, const std::string& wodurch, const Zellen& brett, const Zoomstufe& s);

// Whether a move from `von` stays inside the game's bounds.
bool erlaubt(Ort von, std::int64_t dx, std::int64_t dy);

} // namespace e2e
