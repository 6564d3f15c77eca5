// The gesture rule: sequences of button presses, movements and releases on the board, and the
// pointer events each step of them gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wirkpult/Geste.hpp"

namespace {

using wirkpult::Geste;
using Knopf = Geste::Knopf;
using Folge = Geste::Folge;

// One input to the rule. The helpers below fill it by position, so the order of the fields
// matters.
struct Schritt {
    enum class Art { Druck, Bewegung, Loslassen } art;
    Knopf knopf = Knopf::Primaer;
    bool an = true; // over the board; for a movement: a button held
};

Schritt druck(Knopf k, bool drueber = true) { return {Schritt::Art::Druck, k, drueber}; }
// The button is only a filler here: spiele hands a movement's flag to the rule and never its
// button.
Schritt zug(bool gehalten = true) { return {Schritt::Art::Bewegung, Knopf::Primaer, gehalten}; }
Schritt los(Knopf k, bool drueber = true) { return {Schritt::Art::Loslassen, k, drueber}; }

constexpr Knopf P = Knopf::Primaer, S = Knopf::Sekundaer, M = Knopf::Mitte, A = Knopf::Anderer;

// One row of a table. The expectation needs exactly one word per step: press, movement, release
// elsewhere reads "- Zieh ZiehEnde".
struct Fall {
    const char* was;
    std::vector<Schritt> schritte;
    // What each step gives, step after step separated by spaces: the events joined with "+",
    // "-" for none.
    const char* folgen;
};

std::string name(Folge f) {
    switch (f) {
    case Folge::Tap: return "Tap";
    case Folge::TapSekundaer: return "TapSekundaer";
    case Folge::Zieh: return "Zieh";
    case Folge::ZiehEnde: return "ZiehEnde";
    case Folge::Druck: return "Druck";
    case Folge::Bewegung: return "Bewegung";
    case Folge::Los: return "Los";
    }
    // Reached only by a value outside the enumerators. No expected text contains "?", so such an
    // event fails its row.
    return "?";
}

// Tells the raw pointer events from the gestures, so that the tables about taps and drags can
// leave them out.
bool fuerZeiger(Folge f) { return f == Folge::Druck || f == Folge::Bewegung || f == Folge::Los; }

// Feeds one rule the whole sequence; the events for the pointer's listeners only with mitZeiger.
std::string spiele(const std::vector<Schritt>& schritte, bool mitZeiger = false) {
    // A fresh rule for each sequence: no press or drag is carried from one row into the next, but
    // state does last across the steps of a row.
    Geste g;
    std::string s;
    for (const Schritt& x : schritte) {
        std::vector<Folge> f;
        switch (x.art) {
        case Schritt::Art::Druck: f = g.Druck(x.knopf, x.an); break;
        case Schritt::Art::Bewegung: f = g.Bewegung(x.an); break;
        case Schritt::Art::Loslassen: f = g.Loslassen(x.knopf, x.an); break;
        }
        // Every step appends at least "-", so the text is empty only before the first step and no
        // separator is lost.
        if (!s.empty()) s += ' ';
        std::string teil;
        // The order within a step is kept and so is tested too. A primary click reads "- Tap" when
        // filtered, but "Druck Los+Tap" with the pointer events.
        for (const Folge e : f)
            if (mitZeiger || !fuerZeiger(e)) teil += (teil.empty() ? "" : "+") + name(e);
        s += teil.empty() ? "-" : teil;
    }
    return s;
}

void pruefe(const std::vector<Fall>& faelle, bool mitZeiger = false) {
    // A failing row does not stop the ones after it; its description names it in the output.
    for (const Fall& f : faelle) EXPECT_EQ(spiele(f.schritte, mitZeiger), f.folgen) << f.was;
}

} // namespace

// A tap needs press and release of the same button, both over the board. Presses are remembered
// per button: with both down, releasing the secondary gives TapSekundaer and the primary's own
// release still gives Tap.
TEST(Geste, ClicksWithoutMovement) {
    pruefe({
        {"primary click over the board", {druck(P), los(P)}, "- Tap"},
        {"secondary click over the board", {druck(S), los(S)}, "- TapSekundaer"},
        {"middle click", {druck(M), los(M)}, "- -"},
        {"another button", {druck(A), los(A)}, "- -"},
        {"pressed over, released elsewhere", {druck(P), los(P, false)}, "- -"},
        {"pressed elsewhere, released over", {druck(P, false), los(P)}, "- -"},
        {"secondary, released elsewhere", {druck(S), los(S, false)}, "- -"},
        {"a release never pressed", {los(P), los(S)}, "- -"},
        {"a double click is two clicks", {druck(P), los(P), druck(P), los(P)}, "- Tap - Tap"},
        // Each release forgets its press: a second one is no tap.
        {"released twice", {druck(P), los(P, false), los(P)}, "- - -"},
        {"a secondary press, a primary release", {druck(S), los(P), los(S)}, "- - TapSekundaer"},
        {"both buttons", {druck(P), druck(S), los(S), los(P)}, "- - TapSekundaer Tap"},
        {"a movement with no button held", {druck(P), zug(false), los(P)}, "- - Tap"},
    });
}

// A drag suppresses the secondary tap but not the primary one, which follows ZiehEnde if press and
// release were both over the board. In the row with two buttons the secondary's release ends the
// drag, the next movement starts it again, and the primary press still counts for the last Tap.
TEST(Geste, DragsFromTheFirstMovementOn) {
    pruefe({
        {"primary drag released over the board", {druck(P), zug(), zug(), los(P)}, "- Zieh Zieh ZiehEnde+Tap"},
        {"primary drag released elsewhere", {druck(P), zug(), los(P, false)}, "- Zieh ZiehEnde"},
        {"primary drag from elsewhere", {druck(P, false), zug(), los(P)}, "- Zieh ZiehEnde"},
        {"secondary drag: no secondary tap", {druck(S), zug(), los(S)}, "- Zieh ZiehEnde"},
        {"middle drag", {druck(M), zug(), los(M)}, "- Zieh ZiehEnde"},
        // A press the board did not see (a button held when the pointer came in).
        {"movement with a button held and no press", {zug(), los(P)}, "Zieh ZiehEnde"},
        {"another button's release does not end it",
         {druck(P), zug(), los(A), zug(), los(P)},
         "- Zieh - Zieh ZiehEnde+Tap"},
        {"any of the three ends it",
         {druck(P), zug(), druck(S), los(S), zug(), los(P)},
         "- Zieh - ZiehEnde Zieh ZiehEnde+Tap"},
        {"the next click after a drag is a plain one",
         {druck(P), zug(), los(P), druck(P), los(P)},
         "- Zieh ZiehEnde+Tap - Tap"},
        {"the next secondary click after a drag",
         {druck(S), zug(), los(S), druck(S), los(S)},
         "- Zieh ZiehEnde - TapSekundaer"},
    });
}

// Here the filter is off. The pointer event leads its step, as in "Los+ZiehEnde+Tap", and presses
// and releases off the board are reported as well.
TEST(Geste, ThePointersListenersHearEveryPressMovementAndReleaseFirst) {
    pruefe(
        {
            {"hovering", {zug(false), zug(false)}, "Bewegung Bewegung"},
            {"a click", {druck(P), los(P)}, "Druck Los+Tap"},
            {"a drag", {druck(P), zug(), los(P)}, "Druck Bewegung+Zieh Los+ZiehEnde+Tap"},
            {"pressed and released elsewhere", {druck(S, false), los(S, false)}, "Druck Los"},
            {"another button is not heard", {druck(A), zug(false), los(A)}, "- Bewegung -"},
        },
        true);
}
