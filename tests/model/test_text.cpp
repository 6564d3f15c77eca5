/*
 * Checks how a text draws itself, answers hit tests and prints. The drawing tests build a text
 * with NewText, let Gezeichnet draw it into a fresh matrix and then look at single cells, a
 * cut-out picture or the number of set cells. Their expected numbers share one geometry: glyph
 * rows 0 to 7 of a text at y land on board rows y - 8 to y - 1, and each glyph takes seven
 * columns. The hit area is separate from this and covers rows y to y + 8.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "wirkpult/Text.hpp"

namespace {

using wirkpult::Matrix;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Draws once, in the constructor, and keeps only the matrix, so the text may be a temporary that
// is gone after the same expression.
struct Gezeichnet {
    Matrix m{};
    explicit Gezeichnet(const wirkpult::Text& t) { t.Zeichnen(m); }
    // Does no bounds check: x and y must lie on the board, since a negative value turns into a
    // huge index.
    bool an(std::int64_t x, std::int64_t y) const {
        return m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    std::size_t anzahl() const {
        // Counts bytes instead of cells, which comes to the same where a bool takes one byte and
        // true is stored as 1.
        const auto* b = reinterpret_cast<const unsigned char*>(&m.Punkte);
        return static_cast<std::size_t>(std::count(b, b + sizeof(m.Punkte), 1));
    }
    // Rows y0 .. y0 + h - 1 of columns x0 .. x0 + w - 1, '#' for a set cell.
    std::vector<std::string> bild(std::int64_t x0, std::int64_t y0, std::int64_t w, std::int64_t h) const {
        std::vector<std::string> zeilen;
        for (std::int64_t y = y0; y < y0 + h; ++y) {
            std::string z;
            for (std::int64_t x = x0; x < x0 + w; ++x) z += an(x, y) ? '#' : '.';
            zeilen.push_back(z);
        }
        return zeilen;
    }
};

TEST(Text, GlypheAStehtUeberDerGrundlinie) {
    const Gezeichnet g(*wirkpult::NewText(10, 20, "A"));
    // Glyph row 0 stands at 20 - 8 = 12, so column 10 with rows 13 to 17 has glyph rows 1 to 5
    // set. The total of 18 rules out extra cells.
    const std::pair<std::int64_t, std::int64_t> zellen[] = {{10, 13}, {10, 14}, {10, 15}, {10, 16}, {10, 17}, {11, 12},
                                                            {11, 15}, {12, 12}, {12, 15}, {13, 12}, {13, 15}, {14, 12},
                                                            {14, 15}, {15, 13}, {15, 14}, {15, 15}, {15, 16}, {15, 17}};
    EXPECT_EQ(g.anzahl(), 18u);
    for (const auto& [x, y] : zellen) EXPECT_TRUE(g.an(x, y)) << x << " " << y;
}

// Bit k of a column mask is glyph row k; rows 6 and 7 carry the descenders, and masks above
// 127 use row 7. Each picture is the glyph plus its blank seventh column.
TEST(Text, GlyphenBilder) {
    // In A the first column has rows 1 to 5 set, a mask of 2 + 4 + 8 + 16 + 32 = 62; in the comma
    // it has row 7 alone, a mask of 128.
    const std::pair<std::string, std::vector<std::string>> faelle[] = {
        {"A", {".####..", "#....#.", "#....#.", "######.", "#....#.", "#....#.", ".......", "......."}},
        {"g", {".......", ".......", "..###..", "##..#..", "#...#..", ".####..", "....#..", "..##..."}},
        {",", {".......", ".......", ".......", ".......", ".......", ".#.....", ".#.....", "#......"}},
        {"$", {"..#....", "#####..", "#.#....", "#####..", "..#.#..", "#####..", "..#....", "......."}},
        {"q", {".......", ".......", ".####..", "#...#..", "#...#..", ".####..", "....#..", "....##."}},
        {"~", {".#.#...", "#.#....", ".......", ".......", ".......", ".......", ".......", "......."}},
        {" ", std::vector<std::string>(8, ".......")},
        {"\x7f", std::vector<std::string>(8, ".......")},
    };
    for (const auto& [zeichen, bild] : faelle) {
        const Gezeichnet g(*wirkpult::NewText(3, 18, zeichen));
        EXPECT_EQ(g.bild(3, 10, 7, 8), bild) << zeichen;
        std::size_t schwarz = 0;
        for (const std::string& zeile : bild)
            schwarz += static_cast<std::size_t>(std::count(zeile.begin(), zeile.end(), '#'));
        EXPECT_EQ(g.anzahl(), schwarz) << zeichen; // nothing outside the glyph's cell
    }
}

TEST(Text, ZeilenUnterNullUndUeberDemBrettFallenWeg) {
    const std::string text = "Hallo gjpqy,;_$";
    // Baseline 0 puts the glyph rows on -8 to -1, baseline 508 puts them on 500 to 507, so both
    // miss the board completely.
    EXPECT_EQ(Gezeichnet(*wirkpult::NewText(10, 0, text)).anzahl(), 0u);
    EXPECT_EQ(Gezeichnet(*wirkpult::NewText(10, 508, text)).anzahl(), 0u);
    const Gezeichnet ganz(*wirkpult::NewText(10, 8, text));
    EXPECT_EQ(ganz.anzahl(), Gezeichnet(*wirkpult::NewText(10, 100, text)).anzahl()); // wholly on the board
    // Baseline 1: only glyph row 7, the lowest descender row, lands on row 0.
    const Gezeichnet unten(*wirkpult::NewText(10, 1, text));
    for (std::int64_t x = 0; x < wirkpult::Breite; ++x) ASSERT_EQ(unten.an(x, 0), ganz.an(x, 7)) << x;
}

TEST(Text, FuenfzehnZeichenBleibenInIhremFeld) {
    const Gezeichnet g(*wirkpult::NewText(20, 20, "ZEIT 1234 ABCDE"));
    EXPECT_GT(g.anzahl(), 0u);
    for (std::int64_t x = 0; x < wirkpult::Breite; ++x)
        for (std::int64_t y = 0; y < wirkpult::Hoehe; ++y)
            if (g.an(x, y)) {
                // Fifteen glyphs of seven columns fill 20 to 124, and the last column is blank,
                // hence 123. No character here has a descender, so only glyph rows 0 to 5 are
                // used.
                ASSERT_TRUE(x >= 20 && x <= 123 && y >= 12 && y <= 17) << x << " " << y;
            }
}

TEST(Text, BytesOhneGlypheSindLeerUndZaehlenZweiImTreffer) {
    // Two bytes of a multi-byte letter, and bytes below 32 (a NUL included).
    const std::string mitUmlaut = "A\xC3\xA4"
                                  "B";
    // The length is given because a string built from the bare literal would end at the NUL.
    const std::string steuer("A\t\0B", 4);
    for (const std::string& s : {mitUmlaut, steuer}) {
        const auto t = wirkpult::NewText(30, 40, s);
        // When drawn, such a byte moves on by seven columns like a space; in the hit area it adds
        // only two.
        EXPECT_EQ(Gezeichnet(*t).m.Punkte, Gezeichnet(*wirkpult::NewText(30, 40, "A  B")).m.Punkte);
        EXPECT_TRUE(t->IstEnthalten(30 + 18, 40)); // 7 + 2 + 2 + 7
        EXPECT_FALSE(t->IstEnthalten(30 + 19, 40));
    }
    EXPECT_EQ(Gezeichnet(*wirkpult::NewText(30, 40, "\x01\x1f\x80\xff")).anzahl(), 0u);
}

TEST(Text, LeererText) {
    const auto t = wirkpult::NewText(5, 10, "");
    EXPECT_EQ(Gezeichnet(*t).anzahl(), 0u);
    for (std::int64_t x = 3; x <= 7; ++x)
        for (std::int64_t y = 7; y <= 21; ++y)
            EXPECT_EQ(t->IstEnthalten(x, y), x == 5 && y >= 10 && y <= 18) << x << " " << y;
}

TEST(Text, TrefferflaecheLiegtUnterDenGlyphen) {
    // The width is 2 * 7 = 14 with both ends included. The glyphs themselves are drawn on rows 2
    // to 9, so no row is both drawn on and hit.
    const auto t = wirkpult::NewText(0, 10, "AB");
    for (std::int64_t x = -2; x <= 17; ++x)
        for (std::int64_t y = 0; y <= 21; ++y)
            EXPECT_EQ(t->IstEnthalten(x, y), x >= 0 && x <= 14 && y >= 10 && y <= 18) << x << " " << y;
}

TEST(Text, AmRandDes64BitBereichs) {
    // Hit areas reaching past the range are taken exactly.
    EXPECT_TRUE(wirkpult::NewText(kMax - 3, 0, "AB")->IstEnthalten(kMax, 8));
    EXPECT_TRUE(wirkpult::NewText(kMax, kMax, "")->IstEnthalten(kMax, kMax));
    EXPECT_TRUE(wirkpult::NewText(kMin, kMin, "")->IstEnthalten(kMin, kMin + 8));
    EXPECT_FALSE(wirkpult::NewText(kMin, kMin, "")->IstEnthalten(kMin, kMin + 9));
    // In wrapping arithmetic kMin - kMax is 1, which would seem to lie within the glyph's width of
    // 7; the point must still count as outside.
    EXPECT_FALSE(wirkpult::NewText(kMax, 0, "A")->IstEnthalten(kMin, 0));

    // Text whose columns or rows lie beyond the range draws nothing, however long it is.
    const std::string lang(100000, 'W');
    const std::pair<std::int64_t, std::int64_t> orte[] = {
        {kMax - 3, 100}, {kMin, 100}, {100, kMin}, {100, kMax}, {kMin, kMin}};
    for (const auto& [x, y] : orte) EXPECT_EQ(Gezeichnet(*wirkpult::NewText(x, y, lang)).anzahl(), 0u) << x << " " << y;

    // Far to the left, only the tail reaches the board: the last glyph stands at column 0.
    const Gezeichnet schwanz(*wirkpult::NewText(-7 * 99999, 20, lang));
    // The last glyph has index 99999 and so starts at -7 * 99999 + 7 * 99999 = 0.
    EXPECT_EQ(schwanz.bild(0, 12, 8, 6), Gezeichnet(*wirkpult::NewText(0, 20, "W")).bild(0, 12, 8, 6));
    EXPECT_EQ(schwanz.anzahl(), Gezeichnet(*wirkpult::NewText(0, 20, "W")).anzahl());
}

// An empty text leaves the space after the position at the end, and bytes without a glyph come out
// unchanged.
TEST(Text, Textform) {
    EXPECT_EQ(wirkpult::NewText(20, 20, "Zeit")->String(), "Text: 20 20 Zeit");
    EXPECT_EQ(wirkpult::NewText(-5, kMin, "")->String(), "Text: -5 -9223372036854775808 ");
    EXPECT_EQ(wirkpult::NewText(kMax, 0, "\xC3\xA4 x")->String(), "Text: 9223372036854775807 0 \xC3\xA4 x");
}

} // namespace
