// Learners' mistakes on the surface: a message in German, once per kind, and never a crash or
// a hang: shapes that call back into their own board, nullptr arguments, exceptions from
// listeners and receivers, receivers that take their own entry away during a drag, and
// positions read while the user drags.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/Wirkpult.hpp"

#include "Attrappen.hpp"
#include "Mitschrift.hpp"
#include "Pruefbrett.hpp"

using namespace wirkpult;
using namespace std::chrono_literals;
using mitschrift::Meldungen;
using mitschrift::Zeilen;

namespace {

bool enthaelt(const Zeilen& z, const std::string& teil) { return !mitschrift::mit(z, teil).empty(); }

// Runs f on a thread of its own and says whether it came back within the time (a call that
// waits for itself would never come back).
bool kommtZurueck(std::function<void()> f, std::chrono::milliseconds frist = 5s) {
    auto fertig = std::make_shared<std::promise<void>>();
    auto zukunft = fertig->get_future();
    std::thread([f = std::move(f), fertig] {
        f();
        fertig->set_value();
    }).detach();
    return zukunft.wait_for(frist) == std::future_status::ready;
}

// A learner's shape whose drawing does something with the board.
struct Rueckrufer : Punkt {
    std::function<void()> tue;
    explicit Rueckrufer(std::function<void()> f) : Punkt(5, 5), tue(std::move(f)) {}
    void Zeichnen(Matrix& m) const override {
        tue();
        Punkt::Zeichnen(m);
    }
};

struct FehlerBrett : ::testing::Test {
    Meldungen meldungen;
    std::shared_ptr<attrappe::Schild> text = std::make_shared<attrappe::Schild>(textAnfang);
    std::unique_ptr<Wirkpult> wp = pruefbrett::Teile().text(text).baue();
};

TEST_F(FehlerBrett, AShapeThatChangesItsOwnBoardWhileDrawnIsRefusedWithAMessageAndNothingWaits) {
    // Each kind of call back from a shape's drawing; those that do not touch the surface's
    // store (the label, the width of a text) simply work.
    struct Fall {
        const char* op;
        std::function<void(Wirkpult*)> ruf;
        bool abgelehnt;
    } faelle[] = {
        {"NeuerPunkt", [](Wirkpult* w) { w->NeuerPunkt(1, 1); }, true},
        {"Abwischen", [](Wirkpult* w) { w->Abwischen(); }, true},
        {"VerschiebeObjektNach", [](Wirkpult* w) { w->VerschiebeObjektNach(NewKreis(0, 0, 1), 3, 3); }, true},
        {"NeuesElementHinzu", [](Wirkpult* w) { w->NeuesElementHinzu("x", NewKreis(0, 0, 1)); }, true},
        {"TextZeigen", [](Wirkpult* w) { w->TextZeigen("aus Zeichnen"); }, false},
        {"Textlaenge", [](Wirkpult* w) { (void)w->Textlaenge("abc"); }, false},
    };
    for (const Fall& f : faelle) {
        Wirkpult* w = wp.get();
        auto form = std::make_shared<Rueckrufer>([w, &f] { f.ruf(w); });
        ASSERT_TRUE(kommtZurueck([&] {
            w->Hinzu(form);
            w->StarteZeichnen(); // a full redraw calls the shape again
        })) << f.op;
        EXPECT_EQ(enthaelt(meldungen.nimm(), std::string(f.op) + " aus einer Form heraus abgelehnt"), f.abgelehnt)
            << f.op;
        EXPECT_TRUE(wp->Mal->Matrix->Punkte[5][5]) << f.op; // the shape itself is drawn
        w->Abwischen();
    }
    EXPECT_EQ(text->Text(), "aus Zeichnen");
}

TEST_F(FehlerBrett, NullptrIsIgnoredWithOneMessagePerOperation) {
    const std::pair<const char*, std::function<void()>> faelle[] = {
        {"Hinzu", [&] { wp->Hinzu(nullptr); }},
        {"LoescheObjekt", [&] { wp->LoescheObjekt(nullptr); }},
        {"VerschiebeObjektNach", [&] { wp->VerschiebeObjektNach(nullptr, 1, 2); }},
        {"NeuesElementHinzu", [&] { EXPECT_EQ(wp->NeuesElementHinzu("n", nullptr), nullptr); }},
        {"WillTasteninfo", [&] { wp->WillTasteninfo(nullptr); }},
        {"AendereText", [&] { wp->AendereText(nullptr, "neu"); }},
        {"WillMausinfo", [&] { wp->WillMausinfo(nullptr); }},
    };
    for (const auto& [op, ruf] : faelle) {
        ruf();
        ruf(); // the same mistake again is not told again
        EXPECT_EQ(meldungen.nimm(),
                  Zeilen{std::string("wirkpult: ") + op + " mit nullptr aufgerufen: es geschieht nichts."});
    }
    EXPECT_TRUE(wp->Mal->Objekte.empty());
    wp->Mal->KeyDown({"A"}); // the null listener is skipped
}

TEST_F(FehlerBrett, AnExceptionOfAListenerIsToldAndShownAndTheKeyStillReachesTheOthers) {
    auto erster = std::make_shared<attrappe::Hoerer>();
    struct Wirft : TastaturInterface {
        void TasteGedrueckt(const std::string& n) override {
            if (n == "X") throw std::runtime_error("X mag ich nicht");
        }
    };
    auto zweiter = std::make_shared<attrappe::Hoerer>();
    wp->WillTasteninfo(erster);
    wp->WillTasteninfo(std::make_shared<Wirft>());
    wp->WillTasteninfo(zweiter);
    for (const char* t : {"X", "A", "X"}) wp->Mal->KeyDown({t});
    EXPECT_EQ(erster->tasten, (Zeilen{"X", "A", "X"}));
    EXPECT_EQ(zweiter->tasten, (Zeilen{"X", "A", "X"}));
    EXPECT_EQ(meldungen.nimm(), Zeilen{"wirkpult: Ausnahme in TasteGedrueckt: X mag ich nicht"}); // once
    EXPECT_EQ(text->Text(), "Ausnahme in TasteGedrueckt: X mag ich nicht");
    EXPECT_EQ(wp->ausnahmen(), 2);
}

// ---- receivers that change their entry during a drag -----------------------------------------

struct FehlerZug : ::testing::Test {
    Meldungen meldungen;
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    void ziehe(float x, float y) {
        ZiehEreignis e;
        e.X = x;
        e.Y = y;
        mal->Dragged(e);
    }
    // Press at (15, 15) on a 20 x 20 field at (10, 10), a hundred steps, then the release.
    void zieheUeberDasFeld() {
        for (int i = 0; i < 100; ++i) ziehe(15.0f + static_cast<float>(i), 15);
        mal->DragEnd();
        mal->Tapped({115, 15});
    }
};

// Records the calls; at the grab it does what it is told to its own entry.
struct Eingriff : attrappe::Empfaenger {
    std::function<void()> beimGriff;
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        const bool a = attrappe::Empfaenger::MitMausAngeklickt(n, x, y);
        if (beimGriff) beimGriff();
        return a;
    }
};

TEST_F(FehlerZug, AnEntryItsReceiverTookAwayOrEmptiedGetsNoFurtherCall) {
    struct Fall {
        const char* was;
        std::function<void(Malflaeche&, Verschiebbar&)> tue;
    } faelle[] = {
        {"LoescheObjekt", [](Malflaeche& m, Verschiebbar& v) { m.LoescheObjekt(v.Objekt); }},
        {"Abwischen", [](Malflaeche& m, Verschiebbar&) { m.Abwischen(); }},
        {"Objekt = nullptr", [](Malflaeche&, Verschiebbar& v) { v.Objekt = nullptr; }},
        {"Empfaenger = nullptr", [](Malflaeche&, Verschiebbar& v) { v.Empfaenger = nullptr; }},
    };
    for (const Fall& f : faelle) {
        mal->Abwischen();
        auto empf = std::make_shared<Eingriff>();
        auto v = mal->NeuesElementHinzu("e", std::make_shared<attrappe::Feld>(10, 10, 20, 20), empf);
        empf->beimGriff = [&, roh = v.get()] { f.tue(*mal, *roh); }; // the drag holds the entry meanwhile
        zieheUeberDasFeld();
        EXPECT_EQ(empf->anrufe, Zeilen{"Angeklickt e 10 10"}) << f.was;
        EXPECT_FALSE(mal->Dragging) << f.was;
    }
}

TEST_F(FehlerZug, AReceiverThatThrowsRefusesTheStepAndTheDragGoesOn) {
    struct Wirft : attrappe::Empfaenger {
        bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
            attrappe::Empfaenger::MitMausVerschoben(n, x, y);
            if (anrufe.size() == 2) throw std::runtime_error("einmal nicht");
            return true;
        }
    };
    auto empf = std::make_shared<Wirft>();
    auto feld = std::make_shared<attrappe::Feld>(10, 10, 20, 20);
    mal->NeuesElementHinzu("e", feld, empf);
    ziehe(15, 15); // grab
    ziehe(16, 15); // refused by the exception
    ziehe(17, 15); // taken
    EXPECT_EQ(feld->GetX(), 12);
    EXPECT_EQ(meldungen.nimm(), Zeilen{"wirkpult: Ausnahme in MitMausVerschoben: einmal nicht"});
}

TEST_F(FehlerZug, ARoutineReadsThePlaceOfAShapeWhileTheUserDragsIt) {
    // Under ThreadSanitizer this is where a plain read of X would be reported.
    auto feld = std::make_shared<attrappe::Feld>(10, 10, 20, 20);
    mal->NeuesElementHinzu("e", feld);
    std::atomic<bool> fertig{false};
    std::thread leser([&] {
        std::int64_t summe = 0;
        while (!fertig.load()) summe += feld->GetX() + feld->GetY();
        EXPECT_GE(summe, 0);
    });
    ziehe(15, 15);
    for (int i = 0; i < 2000; ++i) ziehe(15.0f + static_cast<float>(i % 200), 15);
    fertig = true;
    leser.join();
    EXPECT_GE(feld->GetX(), 10);
}

TEST_F(FehlerZug, AnInteractiveShapeAskedForInAListenerSaysWhyItGivesNullptr) {
    struct Frager : TastaturInterface {
        Malflaeche* mal = nullptr; // the surface holds the listener
        std::shared_ptr<Kreis> k = NewKreis(0, 0, 0);
        void TasteGedrueckt(const std::string&) override { k = mal->NeuerKreisInteraktiv(); }
    };
    auto f = std::make_shared<Frager>();
    f->mal = mal.get();
    mal->WillTasteninfo(f);
    mal->KeyDown({"K"});
    EXPECT_EQ(f->k, nullptr);
    const Zeilen z = meldungen.nimm();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0], "wirkpult: NeuerKreisInteraktiv in einem Tasten- oder Maus-Empfaenger gibt nullptr: die Form "
                    "wartet auf die Maus, deren Eingabe erst nach diesem Empfaenger kommt. Ruf sie in lauf auf.");
}

// ---- the painting's snapshot --------------------------------------------------------------

TEST(Schnappschuss, APaintingDoesNotWaitBehindAShapeThatTakesItsTime) {
    auto mal = NewMalflaeche();
    std::atomic<bool> zeichnet{false}, weiter{false};
    auto langsam = std::make_shared<Rueckrufer>([&] {
        zeichnet = true;
        while (!weiter.load()) std::this_thread::sleep_for(1ms);
    });
    std::thread routine([&] { mal->Hinzu(langsam); });
    while (!zeichnet.load()) std::this_thread::sleep_for(1ms);
    auto r = std::make_unique<Bildrechnung>();
    EXPECT_FALSE(mal->innen().versucheSchnappe(*r, 2ms)); // gives up instead of waiting
    weiter = true;
    routine.join();
    EXPECT_TRUE(mal->innen().versucheSchnappe(*r, 1s));
}

} // namespace
