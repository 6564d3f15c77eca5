// The game's rules, played through the surface's key routine on a board without a window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/Spiel.hpp"
#include "model/Attrappen.hpp"
#include "model/Pruefbrett.hpp"
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Text.hpp"

namespace {

using spiel::NewQuadrat;
using spiel::Quadrat;
using wirkpult::Wirkpult;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The shape list as text, in order ("Rechteck: 50 50 60 60", "Kreis: 10 10 30", ...).
std::vector<std::string> formenVon(const std::vector<std::shared_ptr<wirkpult::Geo>>& objekte) {
    std::vector<std::string> out;
    for (const auto& o : objekte) {
        if (auto r = std::dynamic_pointer_cast<wirkpult::Rechteck>(o))
            out.push_back(r->String());
        else if (auto k = std::dynamic_pointer_cast<wirkpult::Kreis>(o))
            out.push_back(k->String());
        else if (auto t = std::dynamic_pointer_cast<wirkpult::Text>(o))
            out.push_back(t->String());
        else
            out.push_back("?");
    }
    return out;
}

std::string rechteck(std::int64_t x, std::int64_t y) {
    return "Rechteck: " + std::to_string(x) + " " + std::to_string(y) + " 60 60";
}
std::string kreis(std::int64_t x, std::int64_t y) {
    return "Kreis: " + std::to_string(x) + " " + std::to_string(y) + " 30";
}

// The surface as each refresh request finds it: the shapes on it and how many listeners it has.
struct Bild {
    std::vector<std::string> formen;
    std::size_t hoerer = 0;
};

struct Mitschreiber : attrappe::Raster {
    wirkpult::Malflaeche* mal = nullptr;
    std::vector<Bild> bilder;
    void Refresh() override {
        std::lock_guard l(mal->sperre);
        bilder.push_back({formenVon(mal->Objekte), mal->Tasteninteressiert.size()});
    }
};

// A clock that stands still until the test moves it; it notes how many listeners the surface
// had at its first reading, the start of the stopwatch. Sleeps are real, so a display loop
// idles as it would.
struct Stelluhr : wirkpult::UhrInterface {
    wirkpult::Malflaeche* mal = nullptr;
    std::mutex m;
    std::int64_t ns = 5'000'000'000;
    int lesungen = 0;
    std::size_t hoererBeimStart = 0;

    wirkpult::Zeitpunkt Jetzt() override {
        std::size_t h;
        {
            std::lock_guard l(mal->sperre);
            h = mal->Tasteninteressiert.size();
        }
        std::lock_guard l(m);
        if (lesungen++ == 0) hoererBeimStart = h;
        wirkpult::Zeitpunkt z;
        z.WandSek = 1'700'000'000 + ns / 1'000'000'000;
        z.WandNs = static_cast<std::int32_t>(ns % 1'000'000'000);
        z.HatMono = true;
        z.MonoNs = ns;
        return z;
    }
    void Schlafe(std::chrono::nanoseconds d) override { std::this_thread::sleep_for(d); }
    void vor(std::int64_t d) {
        std::lock_guard l(m);
        ns += d;
    }
};

class Spiel : public ::testing::Test {
protected:
    // A board as a user routine gets it, minus the window. A stopwatch display loop may still
    // touch it after the test, so it is never freed.
    Wirkpult& wp = pruefbrett::behalte(wirkpult::neuesBrett());
    std::shared_ptr<Mitschreiber> raster = std::make_shared<Mitschreiber>();
    std::shared_ptr<Stelluhr> uhr = std::make_shared<Stelluhr>();
    std::shared_ptr<Quadrat> q;

    void SetUp() override {
        wirkpult::SaeeZufall(20240611);
        raster->mal = wp.Mal.get();
        uhr->mal = wp.Mal.get();
        const auto zeit = std::make_shared<attrappe::Schild>(wirkpult::zeitAnfang);
        pruefbrett::Teile().raster(raster).zeit(zeit).uhr(uhr).verdrahte(wp);
        q = NewQuadrat(&wp);
    }
    void TearDown() override { wp.StoppeUhr(); } // lets the display loop end

    void taste(const std::string& name) { wp.Mal->taste({name}); }

    // Puts square and circle where the test needs them, drawn as the game draws.
    void stelle(std::int64_t x, std::int64_t y, std::int64_t xk, std::int64_t yk) {
        q->x = x;
        q->y = y;
        q->xkreis = xk;
        q->ykreis = yk;
        q->zeichnen();
        raster->bilder.clear();
    }

    std::vector<std::string> formen() const {
        std::lock_guard l(wp.Mal->sperre);
        return formenVon(wp.Mal->Objekte);
    }

    // The cells of exactly the shapes given, on a fresh board.
    static wirkpult::Matrix gemalt(const std::vector<std::shared_ptr<wirkpult::Geo>>& fs) {
        wirkpult::Matrix m = wirkpult::basis;
        for (const auto& f : fs) f->Zeichnen(m);
        return m;
    }
    bool zeigtNur(const std::vector<std::shared_ptr<wirkpult::Geo>>& fs) const {
        std::lock_guard l(wp.Mal->sperre);
        return wp.Mal->Matrix->Punkte == gemalt(fs).Punkte;
    }
    bool zeigtSpiel() const {
        return zeigtNur({wirkpult::NewRechteck(q->x, q->y, 60, 60), wirkpult::NewKreis(q->xkreis, q->ykreis, 30)});
    }
};

bool aufKreisraster(std::int64_t xk, std::int64_t yk) {
    return xk >= 10 && xk <= 270 && (xk - 10) % 20 == 0 && yk >= 10 && yk <= 330 && (yk - 10) % 20 == 0;
}

TEST_F(Spiel, StartBildStehtVorDerAnmeldungUndDieUhrStartetDanach) {
    EXPECT_EQ(q->x, 50);
    EXPECT_EQ(q->y, 50);
    EXPECT_EQ(q->zuFangen, 5);
    EXPECT_FALSE(q->beendet);
    EXPECT_TRUE(aufKreisraster(q->xkreis, q->ykreis)) << q->xkreis << " " << q->ykreis;
    EXPECT_EQ(formen(), (std::vector<std::string>{rechteck(50, 50), kreis(q->xkreis, q->ykreis)}));
    EXPECT_TRUE(zeigtSpiel());

    // Wipe, square, circle, all while nobody listens yet.
    ASSERT_EQ(raster->bilder.size(), 3u);
    EXPECT_TRUE(raster->bilder[0].formen.empty());
    EXPECT_EQ(raster->bilder[1].formen, std::vector<std::string>{rechteck(50, 50)});
    EXPECT_EQ(raster->bilder[2].formen.size(), 2u);
    for (const auto& b : raster->bilder) EXPECT_EQ(b.hoerer, 0u);

    {
        std::lock_guard l(wp.Mal->sperre);
        ASSERT_EQ(wp.Mal->Tasteninteressiert.size(), 1u);
        EXPECT_EQ(wp.Mal->Tasteninteressiert[0].get(), q.get());
    }
    EXPECT_TRUE(wp.TimerLaeuft.load());
    std::lock_guard l(uhr->m);
    ASSERT_GE(uhr->lesungen, 1);
    EXPECT_EQ(uhr->hoererBeimStart, 1u);
}

TEST_F(Spiel, FremdeTastenAendernNichtsAuchAufDemKreis) {
    stelle(50, 50, 50, 50); // a catch would be counted by the first listed key
    const auto* matrix = wp.Mal->Matrix.get();
    for (const char* name : {"q", "w", "d", "c", "S", "Z", "1", "Space", "Up", "Left", "Return", "", "DD", "D ", " D",
                             "QW", "LeftShift"}) {
        taste(name);
        EXPECT_EQ(q->x, 50) << name;
        EXPECT_EQ(q->y, 50) << name;
        EXPECT_EQ(q->zuFangen, 5) << name;
    }
    EXPECT_TRUE(raster->bilder.empty());
    EXPECT_EQ(wp.Mal->Matrix.get(), matrix);
}

struct Zug {
    std::int64_t x, y;
    const char* name;
    std::int64_t nachX, nachY; // equal to (x, y) when the move is rejected
};

// Readable case names in test listings: "(290, 190) C -> (290, 190)".
void PrintTo(const Zug& z, std::ostream* os) {
    *os << "(" << z.x << ", " << z.y << ") " << z.name << " -> (" << z.nachX << ", " << z.nachY << ")";
}

class Zuege : public Spiel, public ::testing::WithParamInterface<Zug> {};

TEST_P(Zuege, GanzOderGarNicht) {
    const Zug& z = GetParam();
    stelle(z.x, z.y, 130, 130); // the circle out of the way
    const auto* matrix = wp.Mal->Matrix.get();
    taste(z.name);
    EXPECT_EQ(q->x, z.nachX);
    EXPECT_EQ(q->y, z.nachY);
    EXPECT_EQ(q->zuFangen, 5);
    if (z.nachX == z.x && z.nachY == z.y) {
        EXPECT_TRUE(raster->bilder.empty()) << "a rejected move redraws nothing";
        EXPECT_EQ(wp.Mal->Matrix.get(), matrix);
    } else {
        // wipe, square, circle
        ASSERT_EQ(raster->bilder.size(), 3u);
        EXPECT_TRUE(raster->bilder[0].formen.empty());
        EXPECT_EQ(formen(), (std::vector<std::string>{rechteck(z.nachX, z.nachY), kreis(130, 130)}));
        EXPECT_TRUE(zeigtSpiel());
    }
}

INSTANTIATE_TEST_SUITE_P(Schritte, Zuege,
                         ::testing::Values(Zug{150, 190, "Q", 130, 170}, Zug{150, 190, "W", 150, 170},
                                           Zug{150, 190, "E", 170, 170}, Zug{150, 190, "A", 130, 190},
                                           Zug{150, 190, "D", 170, 190}, Zug{150, 190, "Y", 130, 210},
                                           Zug{150, 190, "X", 150, 210}, Zug{150, 190, "C", 170, 210}));

// At each border the three keys that push against it are rejected whole: a diagonal does
// not move along its free axis either.
INSTANTIATE_TEST_SUITE_P(Raender, Zuege,
                         ::testing::Values(Zug{290, 190, "E", 290, 190}, Zug{290, 190, "D", 290, 190},
                                           Zug{290, 190, "C", 290, 190}, Zug{10, 190, "Q", 10, 190},
                                           Zug{10, 190, "A", 10, 190}, Zug{10, 190, "Y", 10, 190},
                                           Zug{150, 10, "Q", 150, 10}, Zug{150, 10, "W", 150, 10},
                                           Zug{150, 10, "E", 150, 10}, Zug{150, 370, "Y", 150, 370},
                                           Zug{150, 370, "X", 150, 370}, Zug{150, 370, "C", 150, 370},
                                           Zug{290, 370, "C", 290, 370}, Zug{10, 10, "Q", 10, 10},
                                           Zug{290, 190, "A", 270, 190}, Zug{10, 370, "E", 30, 350}));

// The exact limits 1..299 and 10..379, reached from corners off the usual grid.
INSTANTIATE_TEST_SUITE_P(Grenzen, Zuege,
                         ::testing::Values(Zug{279, 190, "D", 299, 190}, Zug{280, 190, "D", 280, 190},
                                           Zug{21, 190, "A", 1, 190}, Zug{20, 190, "A", 20, 190},
                                           Zug{150, 30, "W", 150, 10}, Zug{150, 29, "W", 150, 29},
                                           Zug{150, 359, "X", 150, 379}, Zug{150, 360, "X", 150, 360}));

TEST_F(Spiel, SchritteAmRandDesZahlenbereichs) {
    struct Fall {
        std::int64_t x, y, dx, dy, nachX, nachY;
    };
    const Fall faelle[] = {
        {kMax, 50, 1, 0, kMax, 50},
        {kMin, 50, -1, 0, kMin, 50},
        {50, kMax, 0, 1, 50, kMax},
        {50, kMin, 0, -1, 50, kMin},
        {50, 50, kMax, kMax, 50, 50},
        {50, 50, kMin, kMin, 50, 50},
        {50, 50, 0, kMin, 50, 50},
        {kMax, kMin, kMin + 101, kMax, kMax, kMin},     // nx = 100 but ny = -1: rejected whole
        {kMax, kMax, kMin + 101, kMin + 121, 100, 120}, // exact sums land on the board
        {kMin + 150, kMin + 170, kMax - 49, kMax - 49, 100, 120},
        // Sums below -2^63 whose value modulo 2^64 would land on the board: rejected.
        {kMin, kMin, kMin + 100, kMin + 120, kMin, kMin},
        {kMin, 50, kMin + 100, 0, kMin, 50},
        {100, kMin, 0, kMin + 120, 100, kMin},
        {-1, 50, kMin, 0, -1, 50},
    };
    for (const auto& f : faelle) {
        stelle(f.x, f.y, 130, 130);
        q->richtung(f.dx, f.dy);
        EXPECT_EQ(q->x, f.nachX) << f.x << " + " << f.dx;
        EXPECT_EQ(q->y, f.nachY) << f.y << " + " << f.dy;
        EXPECT_EQ(q->zuFangen, 5);
    }
}

TEST_F(Spiel, AbgewiesenerZugAufDemKreisFaengt) {
    // Circle under the square at a border; the key pushes against that border.
    const Zug faelle[] = {{10, 190, "A", 10, 190}, {10, 190, "Q", 10, 190}, {10, 190, "Y", 10, 190},
                          {150, 10, "W", 150, 10}, {150, 10, "Q", 150, 10}, {150, 10, "E", 150, 10},
                          {10, 10, "Q", 10, 10}};
    for (const auto& f : faelle) {
        stelle(f.x, f.y, f.x, f.y);
        q->zuFangen = 5;
        taste(f.name);
        EXPECT_EQ(q->x, f.x) << f.name;
        EXPECT_EQ(q->y, f.y) << f.name;
        EXPECT_EQ(q->zuFangen, 4) << f.x << " " << f.y << " " << f.name;
        EXPECT_TRUE(aufKreisraster(q->xkreis, q->ykreis));
        // Only the redraw for the new circle place.
        ASSERT_EQ(raster->bilder.size(), 3u);
        EXPECT_EQ(formen(), (std::vector<std::string>{rechteck(f.x, f.y), kreis(q->xkreis, q->ykreis)}));
        EXPECT_TRUE(zeigtSpiel());
    }
}

TEST_F(Spiel, ZugVomKreisWegFaengtNichts) {
    for (const auto& s : spiel::schritte) {
        stelle(150, 190, 150, 190);
        taste(std::string(s.taste));
        EXPECT_EQ(q->x, 150 + s.dx) << s.taste;
        EXPECT_EQ(q->y, 190 + s.dy) << s.taste;
        EXPECT_EQ(q->zuFangen, 5) << s.taste;
        EXPECT_EQ(q->xkreis, 150);
        EXPECT_EQ(q->ykreis, 190);
    }
}

TEST_F(Spiel, FangNachZugZeichnetZweimal) {
    stelle(50, 50, 70, 50);
    taste("D");
    EXPECT_EQ(q->x, 70);
    EXPECT_EQ(q->zuFangen, 4);
    EXPECT_FALSE(q->beendet);
    // First the square on the circle, then the circle at its new place.
    ASSERT_EQ(raster->bilder.size(), 6u);
    EXPECT_EQ(raster->bilder[2].formen, (std::vector<std::string>{rechteck(70, 50), kreis(70, 50)}));
    EXPECT_TRUE(raster->bilder[3].formen.empty());
    EXPECT_EQ(raster->bilder[5].formen, (std::vector<std::string>{rechteck(70, 50), kreis(q->xkreis, q->ykreis)}));
    EXPECT_TRUE(aufKreisraster(q->xkreis, q->ykreis));
    EXPECT_TRUE(zeigtSpiel());
}

TEST_F(Spiel, FuenfFaengeBeendenDasSpiel) {
    for (int i = 0; i < 5; ++i) {
        // The circle one step to the left of the square, wherever the square is.
        const std::int64_t xk = q->x == 10 ? 30 : q->x - 20;
        const char* name = q->x == 10 ? "D" : "A";
        stelle(q->x, q->y, xk, q->y);
        if (i == 4) uhr->vor(1'234'999'999); // 1234.999999 ms in play
        taste(name);
        EXPECT_EQ(q->zuFangen, 4 - i);
    }
    EXPECT_TRUE(q->beendet);
    EXPECT_FALSE(wp.TimerLaeuft.load());

    // The last picture, square on circle, with the time on top and no wipe in between.
    const std::string zeit = "Text: 20 20 Zeit in ms: 1234";
    const std::vector<std::string> ende{rechteck(q->x, q->y), kreis(q->x, q->y), zeit};
    EXPECT_EQ(q->xkreis, q->x);
    EXPECT_EQ(q->ykreis, q->y);
    EXPECT_EQ(formen(), ende);
    ASSERT_EQ(raster->bilder.size(), 4u);
    EXPECT_EQ(raster->bilder[2].formen, std::vector<std::string>(ende.begin(), ende.begin() + 2));
    EXPECT_EQ(raster->bilder[3].formen, ende);
    EXPECT_TRUE(zeigtNur({wirkpult::NewRechteck(q->x, q->y, 60, 60), wirkpult::NewKreis(q->x, q->y, 30),
                          wirkpult::NewText(20, 20, "Zeit in ms: 1234")}));

    // From now on every key is ignored, a catch on the spot included.
    const auto* matrix = wp.Mal->Matrix.get();
    const auto x = q->x, y = q->y;
    raster->bilder.clear();
    for (const char* name : {"A", "D", "W", "X", "Q", "E", "Y", "C", "q"}) taste(name);
    EXPECT_EQ(q->x, x);
    EXPECT_EQ(q->y, y);
    EXPECT_EQ(q->zuFangen, 0);
    EXPECT_TRUE(raster->bilder.empty());
    EXPECT_EQ(wp.Mal->Matrix.get(), matrix);
    EXPECT_EQ(formen(), ende);
}

TEST_F(Spiel, FangZaehlerUmlaufStattUeberlauf) {
    // A counter far outside the game's range wraps on the catch instead of overflowing.
    stelle(50, 50, 50, 50);
    q->zuFangen = kMin;
    q->richtung(0, 0);
    EXPECT_EQ(q->zuFangen, kMax);
    EXPECT_FALSE(q->beendet);
}

TEST(Kreisraster, PlaetzeUndRandDesZahlenbereichs) {
    EXPECT_EQ(spiel::kreisRaster(0), 10);
    EXPECT_EQ(spiel::kreisRaster(13), 270);
    EXPECT_EQ(spiel::kreisRaster(16), 330);
    EXPECT_EQ(spiel::kreisRaster(-1), -10);
    // 20 i + 10 taken modulo 2^64
    EXPECT_EQ(spiel::kreisRaster(kMax), static_cast<std::int64_t>(static_cast<std::uint64_t>(kMax) * 20u + 10u));
    EXPECT_EQ(spiel::kreisRaster(kMax), -10);
    EXPECT_EQ(spiel::kreisRaster(kMin), 10);
}

TEST_F(Spiel, KreisTrifftJedenRasterplatz) {
    std::set<std::pair<std::int64_t, std::int64_t>> plaetze;
    for (int i = 0; i < 20000; ++i) {
        q->kreisPositionieren();
        ASSERT_TRUE(aufKreisraster(q->xkreis, q->ykreis)) << q->xkreis << " " << q->ykreis;
        plaetze.insert({q->xkreis, q->ykreis});
    }
    EXPECT_EQ(plaetze.size(), 14u * 17u);
    EXPECT_EQ(raster->bilder.size(), 3u); // only NewQuadrat's picture: placing draws nothing
}

} // namespace
