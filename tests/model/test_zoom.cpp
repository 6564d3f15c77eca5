// The zoom field's rules: reading a text, the bounds, the one-decimal display, and the change
// handler driven through a stand-in for the toolkit's line edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "wirkpult/Wirkpult.hpp"
#include "wirkpult/Zoomregel.hpp"

#include "Pruefbrett.hpp"

using wirkpult::zoomText;
using wirkpult::zoomWert;

namespace {

// A single-line edit as the toolkit's behaves towards its change handler: every change of the
// text calls OnChanged at once, also a SetText from inside the handler; SetText keeps the
// cursor where it was (at most at the end). Typing over a selection is two changes.
class Zeile : public wirkpult::ZoomfeldInterface {
public:
    std::string text;
    std::size_t cursor = 0;
    std::size_t markAnfang = 0, markLaenge = 0;

    std::string Text() const override { return text; }
    void SetText(const std::string& s) override {
        if (s == text) return;
        text = s;
        cursor = std::min(cursor, text.size());
        markLaenge = 0;
        if (OnChanged) OnChanged(text);
    }

    void tippe(char c) {
        if (markLaenge > 0) {
            const std::size_t a = markAnfang;
            aendere(std::string(text).erase(a, markLaenge), a);
        }
        aendere(std::string(text).insert(cursor, 1, c), cursor + 1);
    }
    void loescheVor(std::size_t pos) { aendere(std::string(text).erase(pos, 1), pos); } // Delete key
    void markiereAlles() { markAnfang = 0, markLaenge = text.size(), cursor = text.size(); }

private:
    void aendere(std::string neu, std::size_t neuerCursor) {
        text = std::move(neu);
        cursor = neuerCursor;
        markLaenge = 0;
        if (OnChanged) OnChanged(text);
    }
};

struct Fenster : wirkpult::FensterInterface {
    int auffrischungen = 0;
    void InhaltAuffrischen() override { ++auffrischungen; }
};

// A board without a window: surface, zoom field and window stand-in wired as at start-up.
struct Brett {
    std::shared_ptr<Zeile> feld = std::make_shared<Zeile>();
    std::shared_ptr<Fenster> fenster = std::make_shared<Fenster>();
    std::unique_ptr<wirkpult::Wirkpult> brett = pruefbrett::Teile().fenster(fenster).zoomfeld(feld).baue();
    wirkpult::Wirkpult& wp = *brett;

    void erwarte(float zoom, const std::string& text) const {
        EXPECT_EQ(wp.Zoom.load(), zoom);
        EXPECT_EQ(wp.Mal->Zoom.load(), zoom);
        EXPECT_EQ(feld->text, text);
    }
};

} // namespace

TEST(ZoomWert, ReadsOnlyAWholeNumber) {
    struct Fall {
        const char* text;
        std::optional<double> wert;
    };
    const Fall faelle[] = {
        {"2", 2},          {"+2", 2},      {"-2", -2},     {"2.", 2},         {".5", 0.5},    {"00002", 2},
        {"1e1", 10},       {"25E-1", 2.5}, {"1.5e+1", 15}, {"0x1p2", 4},      {"0X1.8P1", 3}, {"-0x.8p1", -1},
        {"0x1P-3", 0.125}, {"1e400", {}},  {"-1e400", {}}, {"0x1p99999", {}}, {"1e-400", {}}, {"", {}},
        {" 2", {}},        {"2 ", {}},     {"2,5", {}},    {"inf", {}},       {"-inf", {}},   {"nan", {}},
        {"infinity", {}},  {".", {}},      {"1e", {}},     {"e1", {}},        {"1e+", {}},    {"+", {}},
        {"--2", {}},       {"+-2", {}},    {"2..0", {}},   {"1.2.3", {}},     {"0x", {}},     {"0x1", {}},
        {"0x1p", {}},      {"0xp1", {}},   {"0x1.8", {}},  {"1_0", {}},       {"Plus", {}},   {"plus ", {}},
        {"zwei", {}},      {"2\n", {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(zoomWert(f.text, 1.0f), f.wert);
    }
}

TEST(ZoomWert, StepsInSinglePrecision) {
    EXPECT_EQ(zoomWert("plus", 1.0f), static_cast<double>(1.0f + 0.1f));
    EXPECT_EQ(zoomWert("minus", 1.0f), static_cast<double>(1.0f - 0.1f));
    // Widened after the step: 0.2f - 0.1f is exactly 0.1f, which lies just above 0.1.
    EXPECT_EQ(zoomWert("minus", 0.2f), static_cast<double>(0.1f));
    EXPECT_TRUE(wirkpult::zoomErlaubt(*zoomWert("minus", 0.2f)));
}

TEST(ZoomText, OneDecimalOfTheExactFloatTiesToEven) {
    struct Fall {
        float z;
        const char* text;
    };
    const Fall faelle[] = {
        {1.0f, "1.0"},  {0.25f, "0.2"}, {0.75f, "0.8"},   {2.25f, "2.2"},
        {0.15f, "0.2"}, {0.35f, "0.3"}, {29.99f, "30.0"}, {29.9f, "29.9"},
        {0.1f, "0.1"},  {0.05f, "0.1"}, {-0.25f, "-0.2"}, {1e30f, "1000000015047466219876688855040.0"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(zoomText(f.z), f.text);
    }
}

TEST(ZoomAendern, AcceptsWithinBoundsAndSettlesOnTheShownValue) {
    struct Fall {
        const char* text;
        float zoom;
        const char* gezeigt;
    };
    const Fall faelle[] = {
        {"2", 2.0f, "2.0"},    {"0.1", 0.1f, "0.1"},      {"29.9", 29.9f, "29.9"}, {"0.15", 0.2f, "0.2"},
        {"0.25", 0.2f, "0.2"}, {"29.99", 29.99f, "30.0"}, {"1e1", 10.0f, "10.0"},  {"+2", 2.0f, "2.0"},
        {"2.", 2.0f, "2.0"},   {"0x1p2", 4.0f, "4.0"},    {"0x1P-3", 0.1f, "0.1"}, {"0.09", 1.0f, "1.0"},
        {"30", 1.0f, "1.0"},   {"30.0", 1.0f, "1.0"},     {"-2", 1.0f, "1.0"},     {"0", 1.0f, "1.0"},
        {"abc", 1.0f, "1.0"},  {" 2", 1.0f, "1.0"},       {"2,5", 1.0f, "1.0"},    {"1e400", 1.0f, "1.0"},
        {"inf", 1.0f, "1.0"},  {"nan", 1.0f, "1.0"},      {"PLUS", 1.0f, "1.0"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        Brett b;
        b.feld->SetText(f.text); // pasted into the empty field
        b.erwarte(f.zoom, f.gezeigt);
    }
}

TEST(ZoomAendern, RefreshesOncePerAcceptingCallAndNeverOnReject) {
    struct Fall {
        const char* vorher; // the field's text before
        const char* eingabe;
        int auffrischungen;
    };
    const Fall faelle[] = {
        {"", "2", 2},      // accepted, and so is the rewritten "2.0"
        {"1.0", "1.0", 1}, // the text already is its own display: no second call
        {"", "29.99", 1},  // the rewritten "30.0" is rejected
        {"1.0", "250", 0}, // rejected; the field already shows the zoom
        {"1.0", "plus ", 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        Brett b;
        b.feld->text = f.vorher;
        b.wp.zoomAendern(f.eingabe);
        EXPECT_EQ(b.fenster->auffrischungen, f.auffrischungen);
    }
}

TEST(ZoomAendern, TypingKeepsTheCursorAndRejectsOutOfRange) {
    Brett b;
    b.feld->tippe('2');
    b.erwarte(2.0f, "2.0");
    EXPECT_EQ(b.feld->cursor, 1u);
    b.feld->tippe('5');
    b.erwarte(25.0f, "25.0");
    b.feld->tippe('0'); // 250.0
    b.erwarte(25.0f, "25.0");

    Brett c;
    c.feld->tippe('2');
    c.feld->loescheVor(0); // ".0" reads as 0
    c.erwarte(2.0f, "2.0");
    c.feld->markiereAlles();
    c.feld->tippe('1'); // the erasure is rejected, then "1" goes in before "2.0"
    c.erwarte(12.0f, "12.0");

    Brett d;
    d.feld->tippe('2');
    d.feld->markiereAlles();
    d.feld->tippe('3'); // 32.0
    d.erwarte(2.0f, "2.0");
}

TEST(ZoomAendern, WheelStepsLandOnOneDecimalValuesWithinBounds) {
    Brett b;
    b.wp.zoomAendern("plus");
    b.erwarte(1.1f, "1.1");
    for (int n = 2; n <= 289; ++n) b.wp.zoomAendern("plus");
    b.erwarte(29.9f, "29.9");
    b.wp.zoomAendern("plus");
    b.erwarte(29.9f, "29.9");

    Brett c;
    for (int n = 1; n <= 9; ++n) c.wp.zoomAendern("minus");
    c.erwarte(0.1f, "0.1");
    c.wp.zoomAendern("minus");
    c.erwarte(0.1f, "0.1");

    Brett d;
    d.feld->SetText("29.99");
    d.wp.zoomAendern("plus");
    d.erwarte(29.99f, "30.0");
    d.wp.zoomAendern("minus");
    d.erwarte(29.9f, "29.9");
}

TEST(ZoomAendern, WorksWithoutFieldWindowOrSurface) {
    const auto ohneFeld = pruefbrett::Teile().baue();
    ohneFeld->zoomAendern("2");
    EXPECT_EQ(ohneFeld->Zoom.load(), 2.0f);
    EXPECT_EQ(ohneFeld->Mal->Zoom.load(), 2.0f);

    wirkpult::Wirkpult leer; // no surface either, which the board recipe always gives
    leer.zoomAendern("plus");
    EXPECT_EQ(leer.Zoom.load(), 1.1f);
    leer.zoomAendern("x");
    EXPECT_EQ(leer.Zoom.load(), 1.1f);
}
