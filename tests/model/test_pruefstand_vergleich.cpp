// The bench's comparison of the board with expected cells: true without a trace when they
// agree; otherwise false, a message that names the picture, and the picture read back pixel by
// pixel (expected, board and difference side by side).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "model/Bankhilfen.hpp"
#include "model/Pnglesen.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

namespace fs = std::filesystem;
using namespace wirkpult;

constexpr std::int64_t minI64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();

// Grey values of the picture.
constexpr std::uint8_t schwarz = 0, weiss = 255, unterschied = 128, luecke = 192;

// A folder of its own for the pictures, named to the bench by WIRKPULT_VERGLEICHSBILDER (as it
// was afterwards), with the library's messages caught.
class Vergleich : public PruefstandMeldungen {
protected:
    void SetUp() override {
        PruefstandMeldungen::SetUp();
        std::random_device r;
        ordner = fs::temp_directory_path() / ("wirkpult-vergleich-" + std::to_string(r()) + std::to_string(r()));
        if (const char* v = std::getenv(variable)) vorher = v;
        setze(ordner.string().c_str());
    }
    void TearDown() override {
        setze(vorher ? vorher->c_str() : nullptr);
        std::error_code egal;
        fs::remove_all(ordner, egal);
        PruefstandMeldungen::TearDown();
    }
    static void setze(const char* wert) {
#ifdef _WIN32
        _putenv_s(variable, wert ? wert : "");
#else
        if (wert)
            ::setenv(variable, wert, 1);
        else
            ::unsetenv(variable);
#endif
    }
    // The picture of a failed comparison, read back.
    pnglesen::Gelesen bild(const std::string& datei) const { return pnglesen::lies(pnglesen::inhalt(ordner / datei)); }

    static constexpr const char* variable = "WIRKPULT_VERGLEICHSBILDER";
    fs::path ordner;
    std::optional<std::string> vorher;
};

// Whether text holds teil; the failure shows text.
testing::AssertionResult enthaelt(const std::string& text, const std::string& teil) {
    if (text.find(teil) != std::string::npos) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" does not hold \"" << teil << '"';
}

// A roof and walls, drawn by the routine on the board and by the test into a matrix.
void haus(Matrix& m, bool rechtesDach) {
    NewLinie(5, 2, 2, 5)->Zeichnen(m);
    if (rechtesDach) NewLinie(5, 2, 8, 5)->Zeichnen(m);
    NewRechteck(2, 5, 6, 4)->Zeichnen(m);
}

void hausRoutine(Wirkpult* wp) {
    wp->NeueLinie(5, 2, 2, 5);
    wp->NeueLinie(5, 2, 8, 5);
    wp->NeuesRechteck(2, 5, 6, 4);
}

bool bei(const Matrix& m, std::int64_t x, std::int64_t y) {
    return x >= 0 && x < Breite && y >= 0 && y < Hoehe &&
           m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// The picture as Pruefstand.hpp lays it out: the part of breite x hoehe cells from (x0, y0)
// three times, each cell k x k pixels, 8 pixels of gap between the parts.
void pruefeBild(const pnglesen::Gelesen& g, const Matrix& soll, const Matrix& ist, std::int64_t x0, std::int64_t y0,
                std::int64_t breite, std::int64_t hoehe, std::int64_t k) {
    ASSERT_EQ(g.fehler, "");
    const std::int64_t teil = breite * k;
    ASSERT_EQ(g.breite, static_cast<std::uint32_t>(3 * teil + 16));
    ASSERT_EQ(g.hoehe, static_cast<std::uint32_t>(hoehe * k));
    std::int64_t falsch = 0;
    for (std::int64_t py = 0; py < hoehe * k; ++py)
        for (std::int64_t px = 0; px < 3 * teil + 16; ++px) {
            const std::int64_t n = px / (teil + 8), innen = px % (teil + 8);
            std::uint8_t erwartet = luecke;
            if (innen < teil) {
                const std::int64_t x = x0 + innen / k, y = y0 + py / k;
                const bool s = bei(soll, x, y), w = bei(ist, x, y);
                erwartet = n == 0   ? (s ? schwarz : weiss)
                           : n == 1 ? (w ? schwarz : weiss)
                                    : (s != w ? unterschied : weiss);
            }
            const std::uint8_t gelesen = g.punkte[static_cast<std::size_t>(py * (3 * teil + 16) + px)];
            if (gelesen != erwartet && falsch++ < 5)
                ADD_FAILURE() << "pixel (" << px << ", " << py << "): " << int(gelesen) << " instead of "
                              << int(erwartet);
        }
    EXPECT_EQ(falsch, 0);
}

} // namespace

TEST_F(Vergleich, AnAgreeingBoardIsTrueAndLeavesNoPicture) {
    Pruefstand stand(hausRoutine);
    Matrix m = basis;
    haus(m, true);
    EXPECT_TRUE(stand.Vergleiche(m, "ganz"));
    EXPECT_TRUE(stand.Vergleiche(1, 1, stand.AlsText(1, 1, 9, 10), "wie AlsText"));
    EXPECT_TRUE(stand.Vergleiche(2, 9, "#######\n", "eine Reihe")); // Breite 6: 7 cells
    EXPECT_TRUE(stand.Vergleiche(2, 9, "#######", "ohne das letzte Zeilenende"));
    EXPECT_TRUE(stand.Vergleiche(50, 50, "", "leer"));
    EXPECT_FALSE(fs::exists(ordner)); // not even the folder is made
    EXPECT_EQ(mit("Vergleiche").size(), 0u);
}

TEST_F(Vergleich, ADifferentBoardGivesThePictureOfBothAndTheDifferenceAndSaysWhere) {
    Pruefstand stand(hausRoutine);
    Matrix soll = basis;
    haus(soll, false);         // the right half of the roof missing: (6, 3) and (7, 4) too many
    soll.setzePunkt(300, 400); // and a cell the routine never drew
    EXPECT_FALSE(stand.Vergleiche(soll, "haus"));

    const auto meldungen = mit("Vergleiche(\"haus\")");
    ASSERT_EQ(meldungen.size(), 1u);
    const fs::path datei = fs::absolute(ordner / "vergleich-haus.png");
    EXPECT_TRUE(enthaelt(meldungen[0], "3 Zellen weichen ab, die erste bei Zelle (6, 3): erwartet leer, "
                                       "auf dem Brett gesetzt"));
    EXPECT_TRUE(enthaelt(meldungen[0], datei.string()));
    pruefeBild(bild("vergleich-haus.png"), soll, stand.Brett(), 0, 0, Breite, Hoehe, 1);

    // Told every time, also under the same name; the picture is the newest one's.
    soll.Punkte[300][400] = false;
    soll.setzePunkt(0, 0);
    EXPECT_FALSE(stand.Vergleiche(soll, "haus"));
    EXPECT_EQ(mit("Vergleiche(\"haus\")").size(), 2u);
    pruefeBild(bild("vergleich-haus.png"), soll, stand.Brett(), 0, 0, Breite, Hoehe, 1);
}

TEST_F(Vergleich, APartGivenAsTextIsShownEnlargedAndItsFirstDifferenceByLineAndColumn) {
    Pruefstand stand(hausRoutine);
    // The roof from (1, 1), 7 x 5 cells, with the top cell missing: 256 / 7 gives 16 pixels
    // a cell, the most.
    const std::string text = ".......\n"
                             ".......\n"
                             "...#.#.\n"
                             "..#...#\n"
                             ".######\n";
    EXPECT_FALSE(stand.Vergleiche(1, 1, text, "dach"));
    const auto meldungen = mit("Vergleiche(\"dach\")");
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(enthaelt(meldungen[0], "1 Zelle weicht ab, die erste in Zeile 2, Spalte 5 des erwarteten Textes "
                                       "(Zelle (5, 2)): erwartet leer, auf dem Brett gesetzt"));
    Matrix soll = basis;
    haus(soll, true);
    soll.Punkte[5][2] = false;
    pruefeBild(bild("vergleich-dach.png"), soll, stand.Brett(), 1, 1, 7, 5, 16);

    // A wider part is enlarged less: 256 / 40 = 6.
    std::string breit;
    for (int j = 0; j < 3; ++j) breit += std::string(40, '#') + "\n";
    EXPECT_FALSE(stand.Vergleiche(100, 100, breit, "breit"));
    Matrix voll = basis;
    for (std::int64_t x = 100; x < 140; ++x)
        for (std::int64_t y = 100; y < 103; ++y) voll.setzePunkt(x, y);
    pruefeBild(bild("vergleich-breit.png"), voll, stand.Brett(), 100, 100, 40, 3, 6);
}

TEST_F(Vergleich, CellsOffTheBoardAreClearAtAnyCorner) {
    Pruefstand stand([](Wirkpult* wp) { wp->NeuerPunkt(0, 0); });
    struct Fall {
        std::int64_t x, y;
        const char* text;
        bool gleich;
    };
    for (const Fall f :
         {Fall{-1, -1, "..\n.#\n", true}, Fall{minI64, minI64, "...\n", true}, Fall{maxI64, maxI64, ".\n", true},
          Fall{maxI64 - 1, 0, "..", true}, Fall{399, 499, ".#\n##\n", false}, Fall{maxI64, minI64, "#", false}}) {
        SCOPED_TRACE(std::to_string(f.x) + ", " + std::to_string(f.y) + ": " + f.text);
        EXPECT_EQ(stand.Vergleiche(f.x, f.y, f.text, "rand"), f.gleich);
    }
    const auto meldungen = mit("Vergleiche(\"rand\")");
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_TRUE(enthaelt(meldungen[0], "3 Zellen weichen ab, die erste in Zeile 1, Spalte 2 des erwarteten Textes "
                                       "(ausserhalb des Bretts): erwartet gesetzt"));
    EXPECT_TRUE(enthaelt(meldungen[1], "1 Zelle weicht ab, die erste in Zeile 1, Spalte 1 des erwarteten Textes "
                                       "(ausserhalb des Bretts)"));
    // One cell, at 16 pixels: expected black, the board (off it) white, the difference grey.
    const pnglesen::Gelesen g = bild("vergleich-rand.png");
    ASSERT_EQ(g.fehler, "");
    ASSERT_EQ(g.breite, 3u * 16 + 16);
    ASSERT_EQ(g.hoehe, 16u);
    EXPECT_EQ(g.punkte[0], schwarz);
    EXPECT_EQ(g.punkte[16], luecke);
    EXPECT_EQ(g.punkte[24], weiss);
    EXPECT_EQ(g.punkte[48 + 15 * 64], unterschied);
}

TEST_F(Vergleich, ATextThatIsNoPictureOfCellsFailsTheTestWithWhatIsWrong) {
    Pruefstand stand(hausRoutine);
    struct Fall {
        const char* text;
        const char* meldung;
    };
    for (const Fall f : {Fall{"..\n...\n", "Zeile 2 des erwarteten Textes ist 3 Zellen breit, die erste 2"},
                         Fall{"..\n\n", "Zeile 2 des erwarteten Textes ist 0 Zellen breit"},
                         Fall{"#.\n#x\n", "Zeile 2 des erwarteten Textes hat das Zeichen 'x'"},
                         Fall{"# \n", "Zeile 1 des erwarteten Textes hat das Zeichen ' '"}}) {
        SCOPED_TRACE(f.text);
        try {
            stand.Vergleiche(0, 0, f.text, "falsch");
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(enthaelt(e.what(), std::string("Pruefstand::Vergleiche(\"falsch\"): ") + f.meldung));
        }
    }
    EXPECT_FALSE(fs::exists(ordner));
}

TEST_F(Vergleich, ThePictureIsNamedSafelyAndGoesToTheWorkingDirectoryWithoutTheVariable) {
    Pruefstand stand(hausRoutine);
    setze((ordner / "tiefer" / "unten").string().c_str()); // made when needed
    // Distinct names give distinct files, each within the folder: every byte but letters,
    // digits, '-' and '_' is written out in hex, and a name too long for a file keeps its start
    // and a hash of the whole.
    const std::string lang(300, 'x');
    struct Fall {
        std::string name, datei;
    };
    for (const Fall& f :
         {Fall{"Haus/Dach ä.1", "vergleich-Haus%2FDach%20%C3%A4%2E1.png"}, Fall{"Bär", "vergleich-B%C3%A4r.png"},
          Fall{"Bör", "vergleich-B%C3%B6r.png"}, Fall{"", "vergleich-.png"}, Fall{"brett", "vergleich-brett.png"},
          Fall{"../../raus", "vergleich-%2E%2E%2F%2E%2E%2Fraus.png"}, Fall{"a_b-C9", "vergleich-a_b-C9.png"}}) {
        EXPECT_FALSE(stand.Vergleiche(0, 0, "#", f.name));
        EXPECT_TRUE(fs::is_regular_file(ordner / "tiefer" / "unten" / f.datei)) << f.name;
    }
    EXPECT_FALSE(stand.Vergleiche(0, 0, "#", lang));
    EXPECT_FALSE(stand.Vergleiche(0, 0, "#", lang + "y"));
    std::size_t lange = 0;
    for (const auto& e : fs::directory_iterator(ordner / "tiefer" / "unten")) {
        const std::string n = e.path().filename().string();
        if (n.rfind("vergleich-xxxx", 0) == 0) {
            ++lange;
            EXPECT_LE(n.size(), 215u) << n;
        }
    }
    EXPECT_EQ(lange, 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner), fs::directory_iterator()), 1); // only tiefer/

    setze(nullptr);
    const fs::path vorherOrt = fs::current_path();
    fs::create_directories(ordner / "arbeit");
    fs::current_path(ordner / "arbeit");
    const bool gleich = stand.Vergleiche(0, 0, "#", "hier");
    fs::current_path(vorherOrt);
    EXPECT_FALSE(gleich);
    EXPECT_TRUE(fs::is_regular_file(ordner / "arbeit" / "vergleich-hier.png"));
    const auto meldungen = mit("Vergleiche(\"hier\")");
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(enthaelt(meldungen[0], (ordner / "arbeit" / "vergleich-hier.png").string()));

    // Where the picture cannot go, the message says so and the comparison still fails.
    fs::create_directories(ordner / "besetzt");
    fs::create_directory(ordner / "besetzt" / "vergleich-weg.png"); // a directory in its place
    setze((ordner / "besetzt").string().c_str());
    EXPECT_FALSE(stand.Vergleiche(0, 0, "#", "weg"));
    EXPECT_EQ(mit("Ein Bild dazu liess sich nicht nach").size(), 1u);
}
