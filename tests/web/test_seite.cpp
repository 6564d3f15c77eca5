// The page as a whole: a routine that never pauses runs in its worker while the page still
// answers (the zoom field, the wheel, a key for the listener, the picture following the
// routine), and a page served without the isolation headers says in German what is missing.
#include <filesystem>

#include "Webtest.hpp"

namespace web {
namespace {

using namespace e2e;

class Seite : public Webtest {
protected:
    ::testing::AssertionResult wert(const std::string& element, const std::string& eigenschaft,
                                    const std::string& soll) {
        return warteAufWert("document.getElementById('" + element + "')." + eigenschaft, "\"" + soll + "\"", 3s);
    }
};

// Where the routine's square is, from its left edge in cell row 110 (its rows are 100 to 120).
std::optional<int> quadratBei(const Bild& b, float zoom) {
    const int zeile = static_cast<int>(110 * zoom);
    for (int x = 2 * static_cast<int>(zoom) + 1; x < brettBreite; ++x)
        if (b.at(brettLinks + x, brettOben + zeile) == schwarz) return x;
    return std::nullopt;
}

TEST_F(Seite, EineRoutineOhnePauseLaesstDieSeiteAntworten) {
    ASSERT_TRUE(oeffne("ohnepause"));
    // The picture follows the routine: the square is seen at two places.
    std::optional<int> zuerst;
    ASSERT_TRUE(warte("the square moving", 5s, [&](const Bild& b, std::string& warum) {
        const auto x = quadratBei(b, 1);
        warum = x ? "the square stays at pixel " + std::to_string(*x) : "no square in cell row 110";
        if (!x) return false;
        if (!zuerst) zuerst = x;
        return *x != *zuerst;
    }));
    // The zoom field takes a typed 2 and the picture shows zoom 2: the frame two pixels wide.
    klick(brettLinks + brettBreite - 8, 508 + 18);
    tippe("Digit2");
    ASSERT_TRUE(wert("wirkpult-zoom", "value", "2.0"));
    EXPECT_TRUE(warte("the frame at zoom 2", 5s, [](const Bild& b, std::string& warum) {
        warum = "the frame is not two pixels wide in board row 450";
        return b.at(brettLinks + 1, brettOben + 450) == schwarz && b.at(brettLinks + 2, brettOben + 450) == weiss;
    }));
    // The wheel steps it on, and a key on the board reaches the listener on the event thread.
    rad(1, zelleX(200), zelleY(400));
    EXPECT_TRUE(wert("wirkpult-zoom", "value", "2.1"));
    klick(zelleX(200), zelleY(400));
    tippe("KeyA");
    EXPECT_TRUE(wert("wirkpult-text", "textContent", "Taste A"));
}

// A learner's file, built by scripts/web as it is, served by scripts/web --zeigen's server: the
// routine places a circle with the mouse and says so.
TEST_F(Seite, ScriptsWebBautDieDateiUnveraendert) {
    const std::string ordner = std::string(WIRKPULT_WEB_ABLAGE) + "/" + e2e::testname() + ".seite";
    const auto st = e2e::fuehreAus({WIRKPULT_SCRIPTS_WEB, WIRKPULT_LERN_DATEI, ordner}, 300s,
                                   {{"WIRKPULT_WEB_BAU", std::string(WIRKPULT_WEB_ABLAGE) + "/web-programme"}},
                                   std::string(WIRKPULT_WEB_ABLAGE) + "/" + e2e::testname() + ".bau.log");
    ASSERT_TRUE(st && *st == 0) << "scripts/web failed; see " << WIRKPULT_WEB_ABLAGE << "/" << e2e::testname()
                                << ".bau.log";
    for (const char* datei : {"index.html", "kreis.js", "kreis.wasm", "kreis.worker.js"})
        EXPECT_TRUE(std::filesystem::exists(ordner + "/" + datei)) << datei;
    ASSERT_TRUE(Browserbuehne::oeffne(ordner).gut);
    ASSERT_TRUE(wert("wirkpult-text", "textContent", "Zieh einen Kreis auf"));
    zeigerAuf(zelleX(100), zelleY(100));
    knopf(0, true);
    for (int x = 105; x <= 120; x += 5) zeigerAuf(zelleX(x), zelleY(100));
    knopf(0, false);
    EXPECT_TRUE(wert("wirkpult-text", "textContent", "Kreis: 80 80 20"));
}

TEST_F(Seite, OhneDieKopfzeilenSagtSieWasFehlt) {
    ASSERT_TRUE(Browserbuehne::oeffne(std::string(WIRKPULT_WEBSEITEN) + "/spiel", false).gut);
    EXPECT_TRUE(warteAufWert("self.crossOriginIsolated", "false"));
    // The window goes, the message shows.
    EXPECT_TRUE(warteAufWert("[getComputedStyle(document.getElementById('wirkpult')).display, "
                             "getComputedStyle(document.getElementById('wirkpult-fehlt')).display]",
                             "[\"none\",\"block\"]"));
    const auto text = werte("document.getElementById('wirkpult-fehlt').textContent");
    ASSERT_TRUE(text);
    for (const char* teil : {"Kopfzeilen", "Cross-Origin-Opener-Policy: same-origin",
                             "Cross-Origin-Embedder-Policy: require-corp", "scripts/web --zeigen"})
        EXPECT_NE(text->find(teil), std::string::npos) << teil << " is missing in " << *text;
}

} // namespace
} // namespace web
