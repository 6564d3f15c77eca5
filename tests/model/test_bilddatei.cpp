// The model's image files: a small picture byte for byte as an independent encoder writes it,
// larger ones, stored and packed, read back through zlib by a reader that checks every length
// and checksum (Pnglesen.hpp), and the board saved by the bench as a file that appears whole
// or not at all.
// (The window tests read the saved board back with the toolkit's own PNG reader.)
#include <gtest/gtest.h>

#include <cstring>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "model/Pnglesen.hpp"
#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Dateischreiber.hpp"
#include "wirkpult/Pngschreiber.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

namespace fs = std::filesystem;
using namespace wirkpult;
using bilddatei::pngGrau;

using pnglesen::Gelesen;
using pnglesen::inhalt;
using pnglesen::lies;

void schreibe(const fs::path& p, std::string_view s) { std::ofstream(p, std::ios::binary) << s; }

// The board's grey levels row by row from the top, as a saved picture holds them.
std::vector<std::uint8_t> grauDesBretts(const Matrix& m) {
    std::vector<std::uint8_t> punkte(static_cast<std::size_t>(Breite * Hoehe));
    for (std::int64_t y = 0; y < Hoehe; ++y)
        for (std::int64_t x = 0; x < Breite; ++x)
            punkte[static_cast<std::size_t>(y * Breite + x)] = static_cast<std::uint8_t>(farbeDerZelle(m, x, y) >> 8);
    return punkte;
}

TEST(Png, KleinesBildWieEinFremderKodiererEsSchreibt) {
    // 3 x 2 pixels, byte for byte as an encoder of another origin writes them with stored
    // blocks: signature, IHDR, one IDAT with the zlib stream, IEND.
    const std::uint8_t punkte[] = {0, 128, 255, 17, 34, 51};
    const std::uint8_t erwartet[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                     0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x00,
                                     0x00, 0x00, 0x00, 0xb8, 0x1f, 0x39, 0xc6, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44,
                                     0x41, 0x54, 0x78, 0x01, 0x01, 0x08, 0x00, 0xf7, 0xff, 0x00, 0x00, 0x80, 0xff,
                                     0x00, 0x11, 0x22, 0x33, 0x08, 0xad, 0x01, 0xe6, 0x57, 0x70, 0x4a, 0x50, 0x00,
                                     0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::string png = pngGrau(3, 2, punkte);
    EXPECT_EQ(png, std::string(reinterpret_cast<const char*>(erwartet), sizeof erwartet));
}

TEST(Png, GroessenUmDieBlockgrenze) {
    // The rows with their filter bytes: 2, 65535 (one full block), 65536 (one byte more),
    // and the board's 200500 bytes.
    struct Fall {
        std::uint32_t breite, hoehe;
        std::size_t bloecke;
    };
    for (const Fall f : {Fall{1, 1, 1}, Fall{254, 257, 1}, Fall{255, 256, 2}, Fall{400, 500, 4}}) {
        SCOPED_TRACE(std::to_string(f.breite) + " x " + std::to_string(f.hoehe));
        std::vector<std::uint8_t> punkte(std::size_t{f.breite} * f.hoehe);
        for (std::size_t i = 0; i < punkte.size(); ++i) punkte[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        const Gelesen g = lies(pngGrau(f.breite, f.hoehe, punkte));
        ASSERT_EQ(g.fehler, "");
        EXPECT_EQ(g.breite, f.breite);
        EXPECT_EQ(g.hoehe, f.hoehe);
        EXPECT_EQ(g.bloecke, f.bloecke);
        EXPECT_TRUE(g.punkte == punkte);
    }
}

TEST(Png, PackedPicturesReadBackAsTheyWereAndStayStoredWherePackingGainsNothing) {
    // Each kind of content packing meets: runs far longer than one repetition can say, rows
    // repeated at a distance beyond the 258 bytes of a repetition, repetitions reaching back to
    // the edge of the 32K window, pixels of every value, and noise, which packing would make
    // larger (zlib stores it too, in more blocks than the stored form).
    std::mt19937 zufall(7);
    struct Fall {
        const char* was;
        std::uint32_t breite, hoehe;
        std::uint8_t (*wert)(std::size_t i, std::mt19937& z);
        bool gepackt;
    };
    const Fall faelle[] = {
        {"one pixel", 1, 1, [](std::size_t, std::mt19937&) -> std::uint8_t { return 7; }, true},
        {"a board: frame and lines", 400, 500,
         [](std::size_t i, std::mt19937&) -> std::uint8_t { return i % 400 < 3 || i / 400 % 50 == 0 ? 0 : 255; }, true},
        {"every value, rows repeated", 1000, 300,
         [](std::size_t i, std::mt19937&) -> std::uint8_t { return static_cast<std::uint8_t>(i % 1000 * 13); }, true},
        {"repeated 33000 bytes back", 33000, 3,
         [](std::size_t i, std::mt19937&) -> std::uint8_t {
             return static_cast<std::uint8_t>(i % 33000 < 20000 ? i * 31 % 251 : i % 7);
         },
         true},
        {"three values at random", 300, 300,
         [](std::size_t, std::mt19937& z) -> std::uint8_t { return static_cast<std::uint8_t>(z() % 3 * 100); }, true},
        {"noise", 70000, 1, [](std::size_t, std::mt19937& z) -> std::uint8_t { return static_cast<std::uint8_t>(z()); },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        std::vector<std::uint8_t> punkte(std::size_t{f.breite} * f.hoehe);
        for (std::size_t i = 0; i < punkte.size(); ++i) punkte[i] = f.wert(i, zufall);
        const std::string gepackt = pngGrau(f.breite, f.hoehe, punkte, bilddatei::Packung::gepackt);
        const Gelesen g = lies(gepackt);
        ASSERT_EQ(g.fehler, "");
        EXPECT_EQ(g.breite, f.breite);
        EXPECT_EQ(g.hoehe, f.hoehe);
        EXPECT_TRUE(g.punkte == punkte);
        EXPECT_EQ(g.gepackt, f.gepackt);
        EXPECT_LE(gepackt.size(), pngGrau(f.breite, f.hoehe, punkte).size());
    }
}

TEST(Png, KeinBildOhneGueltigeGroesse) {
    const std::vector<std::uint8_t> sechs(6, 255);
    const std::span<const std::uint8_t> alle(sechs), fuenf = alle.first(5);
    EXPECT_EQ(pngGrau(0, 6, alle), "");
    EXPECT_EQ(pngGrau(6, 0, alle), "");
    EXPECT_EQ(pngGrau(0, 0, {}), "");
    EXPECT_EQ(pngGrau(3, 2, fuenf), "");          // one pixel short
    EXPECT_EQ(pngGrau(5, 1, alle), "");           // one too many
    EXPECT_EQ(pngGrau(4, 2, alle), "");           // not whole rows
    EXPECT_EQ(pngGrau(0x80000000u, 1, alle), ""); // wider than a PNG can say
    EXPECT_EQ(pngGrau(1, 0xFFFFFFFFu, alle), "");
    EXPECT_NE(pngGrau(6, 1, alle), "");
}

// A directory of its own for each test, removed afterwards.
class Datei : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device r;
        dir = fs::temp_directory_path() / ("wirkpult-bild-" + std::to_string(r()) + std::to_string(r()));
        ASSERT_TRUE(fs::create_directory(dir));
    }
    void TearDown() override {
        std::error_code f;
        fs::remove_all(dir, f);
    }
    std::vector<std::string> eintraege() const {
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(dir)) namen.push_back(e.path().filename().string());
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    fs::path dir;
};

TEST_F(Datei, DieBankSpeichertDasBrettMitRahmenUndErsetztEineAlteDatei) {
    Pruefstand stand([](Wirkpult* wp) {
        wp->NeuesRechteck(10, 20, 30, 5);
        wp->NeuerPunkt(398, 498);
    });
    const fs::path ziel = dir / "bild.png";
    schreibe(ziel, "alt");
    fs::permissions(ziel, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // As the system keeps them: Windows knows only whether a file is read-only.
    const fs::perms rechte = fs::status(ziel).permissions();
    ASSERT_TRUE(stand.SpeichereBild(ziel.string()));

    const Gelesen g = lies(inhalt(ziel));
    ASSERT_EQ(g.fehler, "");
    ASSERT_EQ(g.breite, 400u);
    ASSERT_EQ(g.hoehe, 500u);
    const std::vector<std::uint8_t> soll = grauDesBretts(stand.Brett());
    int falsch = 0;
    for (std::size_t i = 0; i < soll.size(); ++i) falsch += g.punkte[i] != soll[i];
    EXPECT_EQ(falsch, 0);
    EXPECT_EQ(g.punkte[0], 0);             // the frame
    EXPECT_EQ(g.punkte[401], 255);         // inside it, (1, 1)
    EXPECT_EQ(g.punkte[20 * 400 + 10], 0); // the rectangle's corner
    // The old file's permissions stay, and nothing but the file is left.
    EXPECT_EQ(fs::status(ziel).permissions(), rechte);
    EXPECT_EQ(eintraege(), std::vector<std::string>{"bild.png"});
}

TEST_F(Datei, ASavedBoardIsAFewKilobytes) {
    // A board of a few shapes: mostly runs and rows like the one above.
    Pruefstand stand([](Wirkpult* wp) {
        wp->NeuerKreis(100, 100, 60);
        wp->NeuesRechteck(20, 300, 300, 120);
        wp->NeuerText(30, 30, "Hallo");
    });
    const fs::path ziel = dir / "brett.png";
    ASSERT_TRUE(stand.SpeichereBild(ziel.string()));
    const std::string png = inhalt(ziel);
    EXPECT_LT(png.size(), 10'000u);
    EXPECT_TRUE(lies(png).punkte == grauDesBretts(stand.Brett()));
}

TEST_F(Datei, EinVerweisBleibtUndSeinZielWirdGeschrieben) {
    fs::create_directory(dir / "unter");
    schreibe(dir / "unter" / "ziel.png", "alt");
    fs::create_symlink("unter/ziel.png", dir / "verweis.png"); // relative, to the link's directory
    ASSERT_TRUE(bilddatei::schreibeGanz((dir / "verweis.png").string(), "neu"));
    EXPECT_TRUE(fs::is_symlink(dir / "verweis.png"));
    EXPECT_EQ(inhalt(dir / "unter" / "ziel.png"), "neu");
    EXPECT_EQ(eintraege(), (std::vector<std::string>{"unter", "verweis.png"}));
}

TEST_F(Datei, UnschreibbareZieleGebenFalschUndLassenNichtsZurueck) {
    fs::create_directory(dir / "ordner");
    schreibe(dir / "datei", "alt");
    Pruefstand stand([](Wirkpult* wp) { wp->NeuerKreis(100, 100, 50); });
    struct Fall {
        const char* name;
        std::string pfad;
    };
    const Fall faelle[] = {
        {"empty", ""},
        {"an existing directory", (dir / "ordner").string()},
        {"in a missing directory", (dir / "fehlt" / "bild.png").string()},
        {"below a file", (dir / "datei" / "bild.png").string()},
        {"with a zero byte", (dir / "a").string() + std::string(1, '\0') + "b.png"},
        {"ending in a separator", (dir / "neu").string() + "/"},
        {"the directory itself", dir.string() + "/."},
    };
    for (const Fall& f : faelle) EXPECT_FALSE(stand.SpeichereBild(f.pfad)) << f.name;
    EXPECT_EQ(eintraege(), (std::vector<std::string>{"datei", "ordner"}));
    EXPECT_TRUE(fs::is_empty(dir / "ordner"));
    EXPECT_EQ(inhalt(dir / "datei"), "alt");
}

#ifndef _WIN32
TEST_F(Datei, WhatIsNoRegularFileIsRefusedAndStaysWhatItIs) {
    // A pipe with no reader (writing into it would wait for ever) and a socket: created here
    // without any rights. Replaced by a plain file before, and so was /dev/null for root.
    const fs::path pipe = dir / "pipe", buchse = dir / "buchse";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(buchse.string().size(), sizeof adresse.sun_path);
    std::strcpy(adresse.sun_path, buchse.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    fs::create_symlink("pipe", dir / "zur-pipe");
    Pruefstand stand([](Wirkpult* wp) { wp->NeuerPunkt(5, 5); });
    for (const fs::path& p : {pipe, buchse, dir / "zur-pipe"}) EXPECT_FALSE(stand.SpeichereBild(p.string())) << p;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_socket(buchse));
    EXPECT_TRUE(fs::is_symlink(dir / "zur-pipe"));
    EXPECT_EQ(eintraege(), (std::vector<std::string>{"buchse", "pipe", "zur-pipe"}));
    ::close(s);
}
#endif

} // namespace
