/*
 * Plays the game by pressing keys and believing a move only once a screenshot confirms it. The
 * members quadrat, kreis and faenge carry the state from call to call: zug sets quadrat when it
 * presses the key and refreshes kreis from the picture after a catch. ersterStand has to succeed
 * first, because every later move is checked against the circle it found. runde and spieleZuEnde
 * are built from zug, while gehalten does its own press and check. The fifth catch makes zug read
 * the time text instead of looking for a new circle.
 */
#include "Spieler.hpp"

#include <algorithm>
#include <cstring>

namespace e2e {

namespace {

constexpr auto zugFrist = 5s;
const std::string zeitPraefix = "Zeit in ms: ";

// Gives -1, 0 or 1, because the two comparisons subtract as integers.
std::int64_t vorzeichen(std::int64_t v) { return (v > 0) - (v < 0); }

} // namespace

// In steps of 20 from (50, 50) the square can reach x from 10 to 290 and y from 10 to 370; from x
// = 290 a step right would give 310 and is refused.
bool erlaubt(Ort von, std::int64_t dx, std::int64_t dy) {
    const auto nx = von.x + dx;
    const auto ny = von.y + dy;
    return nx >= 1 && nx <= 299 && ny >= 10 && ny <= 379;
}

std::vector<Richtung> Spieler::richtungen(bool deutsch) const {
    const Tastenorte& orte = buehne_.tastenorte();
    return {{"Q", orte.q, -20, -20}, {"W", orte.w, 0, -20}, {"E", orte.e, 20, -20},
            {"A", orte.a, -20, 0},   {"D", orte.d, 20, 0},  {"Y", deutsch ? orte.linksVonX : orte.rechtsVonT, -20, 20},
            {"X", orte.x, 0, 20},    {"C", orte.c, 20, 20}};
}

// Mirrors the choice for "Y" in richtungen: the two places swap their letters between the layouts,
// so both calls need the same `deutsch`.
KeyCode Spieler::tasteZ(bool deutsch) const {
    return deutsch ? buehne_.tastenorte().rechtsVonT : buehne_.tastenorte().linksVonX;
}

// The result refers into `alle`, which must outlive it. A step that is not in the list yields the
// first entry, so callers pass only the eight real steps.
const Richtung& Spieler::richtung(const std::vector<Richtung>& alle, std::int64_t dx, std::int64_t dy) const {
    for (const auto& r : alle)
        if (r.dx == dx && r.dy == dy) return r;
    return alle.front();
}

namespace {

// A check for Buehne::warte: the board shows the square at `q` and exactly one circle.
bool zeigtStand(const Bild& b, Ort q, std::string& warum, Ort& kreis) {
    // On an unreadable board leseZellen gives the reason. `kreis` is written only on success, so a
    // failed poll leaves the caller's value alone.
    auto zellen = leseZellen(b, &warum);
    if (!zellen) return false;
    const auto kreise = findeKreise(*zellen, q);
    if (kreise.size() == 1) {
        kreis = kreise.front();
        return true;
    }
    warum = "expected the square at " + text(q) + " and one circle, " + beschreibeFormen(*zellen);
    return false;
}

} // namespace

Ergebnis Spieler::ersterStand(Bild* gefunden) {
    return buehne_.warteAuf(
        "the first picture of the game", 10s,
        [&](const Bild& b, std::string& warum) { return zeigtStand(b, quadrat, warum, kreis); }, gefunden);
}

Ergebnis Spieler::zug(const Richtung& r) {
    // Checked before the key goes out, so a refused move leaves both the game and quadrat where
    // they were.
    if (!erlaubt(quadrat, r.dx, r.dy))
        return Ergebnis::fehler("the bot tried the rejected move " + std::string(r.name) + " at " + text(quadrat));
    const Ort ziel{quadrat.x + r.dx, quadrat.y + r.dy};
    // Kept because kreis is overwritten once a catch shows the new circle, and the target decides
    // below whether this move is a catch.
    const Ort alterKreis = kreis;
    buehne_.druecke(r.taste);
    letzteTaste = Uhr::now();
    if (!ersteTaste) ersteTaste = letzteTaste;
    // Set before the board confirms it: after a failed wait quadrat already names the target.
    quadrat = ziel;
    const std::string was = "key " + std::string(r.name) + " to move the square to " + text(ziel);

    if (ziel != alterKreis)
        return buehne_.warteAuf(was + " with the circle staying at " + text(alterKreis), zugFrist,
                                [&](const Bild& b, std::string& warum) {
                                    Ort k;
                                    if (!zeigtStand(b, ziel, warum, k)) return false;
                                    // Without a catch the circle must stay exactly where it was;
                                    // any other place keeps the wait going until it times out.
                                    if (k == alterKreis) return true;
                                    warum = "the circle moved to " + text(k) + " without a catch";
                                    return false;
                                });

    ++faenge;
    if (faenge == 5) return warteAufZeittext();
    // The catch draws the square on the circle and at once the circle at its new place. The
    // new place may be the square's own corner: that picture is only believed once it holds.
    std::optional<Uhr::time_point> gleichSeit;
    return buehne_.warteAuf(was + ", catch " + std::to_string(faenge) + ", and the circle at a new place", zugFrist,
                            [&](const Bild& b, std::string& warum) {
                                Ort k;
                                if (!zeigtStand(b, ziel, warum, k)) {
                                    // A picture that does not fit breaks the run, so the 500 ms
                                    // must pass again from the next fitting one.
                                    gleichSeit.reset();
                                    return false;
                                }
                                // Stored even when the circle lies on the square; spieleZuEnde
                                // then finds quadrat == kreis and steps off and back on.
                                kreis = k;
                                if (k != ziel) return true;
                                if (!gleichSeit) gleichSeit = Uhr::now();
                                return Uhr::now() - *gleichSeit >= 500ms;
                            });
}

Ergebnis Spieler::runde(const std::vector<Richtung>& alle, bool deutsch) {
    // Nothing is waited for here. Had this key moved the square, the first zug would not find it
    // at (70, 30) and would fail.
    buehne_.druecke(tasteZ(deutsch));
    // The order closes a loop inside the bounds: (70, 30), (90, 50), (90, 70), (70, 90), (50, 90),
    // (30, 70), (30, 50), (50, 50).
    for (const char* name : {"E", "C", "X", "Y", "A", "Q", "W", "D"}) {
        const auto r = std::find_if(alle.begin(), alle.end(),
                                    [&](const Richtung& x) { return std::strcmp(x.name, name) == 0; });
        if (r == alle.end()) return Ergebnis::fehler(std::string("no key for ") + name);
        if (auto ok = zug(*r); !ok) return ok;
    }
    return Ergebnis::erfolg();
}

Ergebnis Spieler::gehalten(const std::vector<Richtung>& alle, bool brettFokus) {
    // Held towards the border, the square stops there after two or more steps, or moves one.
    const bool nachOben = kreis != Ort{50, 30} && kreis != Ort{50, 10};
    // Upwards the square passes (50, 30) and (50, 10). If the circle is on either, the key goes
    // left instead, so that no catch moves the circle during the check.
    const Richtung& r = richtung(alle, nachOben ? 0 : -20, nachOben ? -20 : 0);
    const Ort einSchritt{quadrat.x + r.dx, quadrat.y + r.dy};
    // 10 is the last place before the border on both axes: 50, 30, 10, and the next step to -10 is
    // refused.
    const Ort amRand{nachOben ? quadrat.x : 10, nachOben ? 10 : quadrat.y};
    const Ort k = kreis;
    // Where the board shows the square after the held key: one step or at the border.
    const auto wohin = [&](const Bild& b, std::string& warum) -> std::optional<Ort> {
        auto z = leseZellen(b, &warum);
        if (!z) return std::nullopt;
        for (const Ort o : {einSchritt, amRand})
            if (findeKreise(*z, o) == std::vector<Ort>{k}) return o;
        warum = "expected the square at " + text(einSchritt) + " or " + text(amRand) + ", " + beschreibeFormen(*z);
        return std::nullopt;
    };
    buehne_.halte(r.taste, 500ms);
    auto ok = buehne_.warteAuf("the held key " + std::string(r.name) + " to move the square", 5s,
                               [&](const Bild& b, std::string& warum) { return wohin(b, warum).has_value(); });
    if (!ok) return ok;
    // The first match may be a passing state, as a repeating key also goes through the one-step
    // place. Only a board at rest tells the two outcomes apart.
    Bild danach;
    ok = warteAufRuhe("the board after the held key", brettLinks, brettOben, brettBreite, brettHoehe, 300ms, &danach);
    if (!ok) return ok;
    std::string warum;
    const auto gesehen = wohin(danach, warum);
    if (!gesehen) return Ergebnis::fehler(warum);
    if (*gesehen != (brettFokus ? einSchritt : amRand))
        return Ergebnis::fehler(brettFokus ? "with the board focused a held key must count once"
                                           : "with nothing focused every repeat of a held key must reach the game");
    quadrat = *gesehen;
    return Ergebnis::erfolg();
}

Ergebnis warteAufZoomstufe(Spielbuehne& buehne, const std::string& wodurch, const Zellen& brett, const Zoomstufe& s) {
    Bild b;
    auto ok = buehne.warteAuf("zoom " + std::to_string(s.zoom) + " after " + wodurch, 5s, zeigtZellen(brett, s.zoom),
                              &b);
    if (!ok) return ok;
    // Checks the same picture that satisfied the wait, so both results describe one moment.
    if (const auto anders = pruefeZoomstufe(b, brett, s)) return Ergebnis::fehler(*anders);
    return Ergebnis::erfolg();
}

Ergebnis Spieler::spieleZuEnde(const std::vector<Richtung>& alle) {
    for (int schritte = 0; faenge < 5; ++schritte) {
        if (schritte > 300) return Ergebnis::fehler("the bot made 300 moves without ending the game");
        Ergebnis ok;
        if (quadrat == kreis) {
            // A circle placed on the square is caught by stepping off and back on.
            const auto dx = erlaubt(quadrat, 20, 0) ? 20 : -20;
            ok = zug(richtung(alle, dx, 0));
            if (ok) ok = zug(richtung(alle, -dx, 0));
        } else {
            // Goes diagonally until one axis matches, then straight: from (50, 50) to a circle at
            // (110, 90) by (70, 70) and (90, 90). This needs distances that are multiples of 20.
            ok = zug(richtung(alle, 20 * vorzeichen(kreis.x - quadrat.x), 20 * vorzeichen(kreis.y - quadrat.y)));
        }
        if (!ok) return ok;
    }
    return Ergebnis::erfolg();
}

Ergebnis Spieler::warteAufZeittext() {
    const Ort q = quadrat;
    // After the last catch the circle stays under the square, so both shapes are at q and may
    // cover parts of the text.
    const auto formen = quadratUndKreis(q, q);
    return buehne_.warteAuf(
        "the fifth catch at " + text(q) + " and the text \"" + zeitPraefix + "<ms>\" at (20, 20)", zugFrist,
        [&](const Bild& b, std::string& warum) {
            auto zellen = leseZellen(b, &warum);
            if (!zellen) return false;
            const auto zeichen = leseSchrift(*zellen, formen, 20, 20, 30);
            std::string gelesen;
            for (const auto& z : zeichen) gelesen += z.empty() ? '?' : z.size() == 1 ? z.front() : '*';
            warum = "read \"" + gelesen + "\" at (20, 20) ('?' no glyph fits, '*' several); " +
                    beschreibeFormen(*zellen);
            // Each position holds every character that fits its visible cells, so it is enough
            // that the expected one is among them.
            for (std::size_t i = 0; i < zeitPraefix.size(); ++i)
                if (std::find(zeichen[i].begin(), zeichen[i].end(), zeitPraefix[i]) == zeichen[i].end()) return false;
            std::string kleinst, groesst;
            auto i = zeitPraefix.size();
            for (; i < zeichen.size(); ++i) {
                std::string ziffern;
                for (char c : zeichen[i])
                    if (c >= '0' && c <= '9') ziffern += c;
                if (ziffern.empty()) break;
                // Candidates 3 and 8 followed by a lone 0 give 30 and 80. That these are the
                // extremes relies on the candidates being in ascending order.
                kleinst += ziffern.front();
                groesst += ziffern.back();
            }
            // At most 18 digits fit a 64-bit integer, so std::stoll below can neither overflow nor
            // meet an empty string.
            if (kleinst.empty() || kleinst.size() > 18) return false;
            for (; i < zeichen.size(); ++i)
                if (std::find(zeichen[i].begin(), zeichen[i].end(), ' ') == zeichen[i].end()) return false;
            // Exactly the frame, the square, the circle under it and the text.
            auto soll = quadratUndKreis(q, q).mit(schrift(20, 20, zeitPraefix + kleinst));
            // One reading can stand for all, since they differ only in cells that the shapes cover
            // anyway.
            if (!(soll.mit(rechteck(0, 0, brettBreite - 1, brettHoehe - 1)) == *zellen)) {
                warum += "; the board holds more than square, circle and \"" + zeitPraefix + kleinst + "\"";
                return false;
            }
            zeitKleinst = std::stoll(kleinst);
            zeitGroesst = std::stoll(groesst);
            return true;
        });
}

Ergebnis Spieler::warteAufLaufendeZeit(const Bild& vorher) {
    // The label shows whole seconds, so a running clock changes it within about 1.4 s.
    return buehne_.warteAuf("the time label to change", 3s, [&](const Bild& b, std::string& warum) {
        warum = "it still shows what it showed before";
        // Compares only the label's rectangle, so a change on the board does not count as a
        // running clock.
        return !b.gleicherAusschnitt(vorher, labelX, labelY, labelB, labelH);
    });
}

Ergebnis Spieler::warteAufRuhe(const std::string& was, int x, int y, int b, int h, std::chrono::milliseconds ruhe,
                               Bild* gefunden) {
    Bild letztes;
    auto seit = Uhr::now();
    return buehne_.warteAuf(
        was + " to hold still for " + std::to_string(ruhe.count()) + " ms", 5s,
        [&](const Bild& bild, std::string& warum) {
            // Each change inside the rectangle restarts the clock; the rest of the window is
            // ignored. `ruhe` must stay below the 5 s limit to be reachable.
            if (!bild.gleicherAusschnitt(letztes, x, y, b, h)) {
                letztes = bild;
                seit = Uhr::now();
            }
            warum = "it kept changing";
            return Uhr::now() - seit >= ruhe;
        },
        gefunden);
}

} // namespace e2e
