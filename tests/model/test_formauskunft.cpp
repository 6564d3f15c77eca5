// What each shape tells the library about itself: the part of the board its cells lie in (so
// that a change redraws only the shapes that reach it) and its text form as a draggable
// entry's shape. A learner's own Geo, and a learner's type derived from one of the library's
// shapes that may draw in its own way, tell no box: the surface draws them aside.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "wirkpult/flaeche/Formindex.hpp"
#include "wirkpult/Wirkpult.hpp"

using namespace wirkpult;

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A learner's shape of its own: one cell, anywhere it likes.
struct Eigene : Geo {
    std::int64_t x = 3, y = 4;
    std::int64_t GetX() const override { return x; }
    std::int64_t GetY() const override { return y; }
    bool IstEnthalten(std::int64_t a, std::int64_t b) const override { return a == x && b == y; }
    void SetX(std::int64_t a) override { x = a; }
    void SetY(std::int64_t b) override { y = b; }
    void Verschieben(std::int64_t a, std::int64_t b) override { x += a, y += b; }
    void Zeichnen(Matrix& m) const override { m.setzePunkt(x, y); }
};
struct EigeneMitText : Eigene, Textform {
    std::string String() const override { return "Meine"; }
};
// Learners' types derived from the library's shapes: drawn in their own way, or only named.
struct Ring : Kreis {
    using Kreis::Kreis;
    void Zeichnen(Matrix& m) const override { m.setzePunkt(X + 2 * Radius + 5, Y); }
};
struct BenannterKreis : Kreis, Textform {
    using Kreis::Kreis;
    std::string String() const override { return "Sonne"; }
};
struct Pfeil : Linie {
    using Linie::Linie;
    std::string String() const override { return "Pfeil"; }
};
struct Gross : Text {
    void Zeichnen(Matrix& m) const override { m.setzePunkt(X, Y); }
};

std::shared_ptr<Text> text(std::int64_t x, std::int64_t y, std::string s) { return NewText(x, y, std::move(s)); }

} // namespace

TEST(Formauskunft, EachShapeOfTheLibraryTellsABoxThatHoldsEveryCellItDraws) {
    const std::shared_ptr<Geo> formen[] = {std::make_shared<Punkt>(7, 9),
                                           std::make_shared<Punkt>(-1, 9),
                                           NewKreis(10, 20, 30),
                                           NewKreis(390, 490, 40),
                                           NewKreis(5, 5, -3),
                                           NewVollerKreis(-20, 100, 25),
                                           NewMittelkreis(200, 0, 50),
                                           NewVollerMittelkreis(kMax, 0, kMax),
                                           NewRechteck(300, 400, 200, -30),
                                           NewVollesRechteck(kMin, kMin, kMax, kMax),
                                           text(395, 8, "Hallo"),
                                           text(10, 100, ""),
                                           NewLinie(-50, 600, 450, -100),
                                           NewLinie(kMin, 3, kMax, 3)};
    for (const auto& f : formen) {
        SCOPED_TRACE(TextformVon(f.get()));
        const std::optional<Bereich> rahmen = rahmenVon(*f);
        ASSERT_TRUE(rahmen.has_value());
        Matrix m{};
        f->Zeichnen(m);
        const Bereich gezeichnet = rahmenDer(m);
        EXPECT_EQ(rahmen->mit(gezeichnet), *rahmen) << "a drawn cell lies outside the box";
    }
    // No larger than the shape: cut to the board.
    EXPECT_EQ(*rahmenVon(*NewRechteck(-5, 10, 20, 4)), (Bereich{0, 10, 15, 14}));
    EXPECT_EQ(*rahmenVon(*NewMittelkreis(100, 100, 10)), (Bereich{90, 90, 110, 110}));
    EXPECT_TRUE(rahmenVon(*NewKreis(5, 5, -1))->leer());
}

TEST(Formauskunft, AShapeOfItsOwnOrDerivedFromOneOfOursTellsNoBox) {
    EXPECT_FALSE(rahmenVon(Eigene{}).has_value());
    EXPECT_FALSE(rahmenVon(EigeneMitText{}).has_value());
    EXPECT_FALSE(rahmenVon(Ring(10, 10, 5)).has_value());
    EXPECT_FALSE(rahmenVon(BenannterKreis(10, 10, 5)).has_value());
    EXPECT_FALSE(rahmenVon(Pfeil(0, 0, 5, 5)).has_value());
    EXPECT_FALSE(rahmenVon(Gross{}).has_value());
    // On a board each still shows where it draws (drawn aside for its box).
    auto mal = NewMalflaeche();
    auto ring = std::make_shared<Ring>(10, 10, 5);
    mal->Hinzu(ring);
    EXPECT_TRUE(mal->Matrix->Punkte[25][10]);
    EXPECT_FALSE(mal->Matrix->Punkte[10][15]);
}

TEST(Formauskunft, TextFormsOfEveryKind) {
    const struct {
        std::shared_ptr<Geo> form;
        std::string text;
    } faelle[] = {
        {std::make_shared<Punkt>(1, 2), "Geo"}, // a point has none of its own
        {NewKreis(10, 20, 30), "Kreis: 10 20 30"},
        {NewVollerKreis(-1, 0, kMax), "VollerKreis: -1 0 9223372036854775807"},
        {NewMittelkreis(kMin, 2, 3), "Mittelkreis: -9223372036854775808 2 3"},
        {NewVollerMittelkreis(1, 2, -3), "VollerMittelkreis: 1 2 -3"},
        {NewRechteck(1, 2, 3, 4), "Rechteck: 1 2 3 4"},
        {NewVollesRechteck(1, 2, -3, 4), "VollesRechteck: 1 2 -3 4"},
        {text(5, 6, "Hallo Welt"), "Text: 5 6 Hallo Welt"},
        {NewLinie(1, 2, kMax, kMin), "Linie: 1 2 9223372036854775807 -9223372036854775808"},
        {std::make_shared<Eigene>(), "Geo"},
        {std::make_shared<EigeneMitText>(), "Meine"},
        // A derived type keeps the text form of the library's shape it derives from: a circle's
        // (which is no Textform) even with a Textform of its own, a line's own override.
        {std::make_shared<Ring>(1, 2, 3), "Kreis: 1 2 3"},
        {std::make_shared<BenannterKreis>(1, 2, 3), "Kreis: 1 2 3"},
        {std::make_shared<Pfeil>(0, 0, 1, 1), "Pfeil"},
        {std::make_shared<Gross>(), "Text: 0 0 "},
        {nullptr, "Geo"},
    };
    for (const auto& f : faelle) EXPECT_EQ(TextformVon(f.form.get()), f.text);
}
