// Shapes placed with the mouse and keyboard through the real window: a user routine's thread
// waits in the call while QTest presses, drags, releases and types.
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Pult.hpp"
#include "model/Mitschrift.hpp"

namespace {

using namespace wirkpult;
using namespace std::chrono_literals;

// Writes down every call it gets; the calls come on the event thread.
class Zaehler : public MausInterface, public TastaturInterface {
public:
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return merke("an"); }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return merke("los"); }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return merke("ver"); }
    void TasteGedrueckt(const std::string& n) override { merke(n); }
    mitschrift::Zeilen nimm() { return zeilen_.nimm(); }

private:
    bool merke(std::string s) {
        zeilen_.schreibe(std::move(s));
        return true;
    }
    mitschrift::Mitschrift zeilen_;
};

class Interaktiv : public Pult {
protected:
    void SetUp() override {
        Pult::SetUp();
        // Something under the whole board that would hear any tap or drag, and a listener.
        a.wp->NeuesElementHinzu("unten", NewRechteck(0, 0, 399, 499), zaehler);
        a.wp->WillTasteninfo(zaehler);
    }
    void TearDown() override {
        // A call still waiting after a failure gets a shape, so that nothing hangs.
        while (ruf_.valid() && ruf_.wait_for(10ms) != std::future_status::ready) {
            a.wp->Mal->Tapped({1, 1});
            a.wp->Mal->taste({"Return"});
        }
        Pult::TearDown();
    }

    // Starts the call on a thread of its own, as a user routine would, and waits until it waits.
    void starte(std::function<std::shared_ptr<Geo>(Wirkpult*)> aufruf) {
        ruf_ = std::async(std::launch::async, [wp = a.wp, aufruf] { return aufruf(wp); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return a.wp->Mal->WartetAufPlatzierung(); }));
    }
    std::shared_ptr<Geo> ergebnis() {
        if (!QTest::qWaitFor([&] { return ruf_.wait_for(0s) == std::future_status::ready; })) {
            ADD_FAILURE() << "the placing did not return";
            return nullptr;
        }
        return ruf_.get();
    }

    QWindow* w() { return a.fenster->windowHandle(); }
    QPoint brett(int x, int y) { return a.brett->mapTo(a.fenster, QPoint(x, y)); }
    bool schwarz(int x, int y) {
        warteAufBild();
        return bild().pixel(x, y) == qRgb(0, 0, 0);
    }

    std::shared_ptr<Zaehler> zaehler = std::make_shared<Zaehler>();

private:
    std::future<std::shared_ptr<Geo>> ruf_;
};

} // namespace

TEST_F(Interaktiv, DraggedShapesFollowThePointerAndArePlacedAtTheRelease) {
    struct Fall {
        const char* was;
        std::function<std::shared_ptr<Geo>(Wirkpult*)> aufruf;
        std::vector<QPoint> weg; // press at the first point, move through the others, release
        std::string form;
    };
    // The press is the anchor, wherever the first movement goes (a quick drag's first one may
    // be far off already).
    const Fall faelle[] = {
        {"circle",
         [](Wirkpult* wp) -> std::shared_ptr<Geo> { return wp->NeuerKreisInteraktiv(); },
         {{100, 100}, {104, 100}, {105, 100}, {110, 100}},
         "Kreis: 90 90 10"},
        {"line",
         [](Wirkpult* wp) -> std::shared_ptr<Geo> { return wp->NeueLinieInteraktiv(); },
         {{20, 30}, {150, 80}},
         "Linie: 20 30 150 80"},
        {"rectangle",
         [](Wirkpult* wp) -> std::shared_ptr<Geo> { return wp->NeuesRechteckInteraktiv(); },
         {{200, 300}, {190, 300}, {150, 250}, {120, 260}},
         "Rechteck: 120 260 80 40"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        a.wp->Abwischen();
        a.wp->NeuesElementHinzu("unten", NewRechteck(0, 0, 399, 499), zaehler);
        starte(f.aufruf);
        QTest::mousePress(w(), Qt::LeftButton, {}, brett(f.weg[0].x(), f.weg[0].y()));
        for (std::size_t i = 1; i < f.weg.size(); ++i) QTest::mouseMove(w(), brett(f.weg[i].x(), f.weg[i].y()));
        // Shown while dragged: the last point belongs to each of these shapes.
        EXPECT_TRUE(schwarz(f.weg.back().x(), f.weg.back().y()));
        QTest::mouseRelease(w(), Qt::LeftButton, {}, brett(f.weg.back().x(), f.weg.back().y()));
        const auto g = ergebnis();
        ASSERT_TRUE(g);
        EXPECT_EQ(TextformVon(g.get()), f.form);
        EXPECT_TRUE(schwarz(f.weg.back().x(), f.weg.back().y()));
        a.faden->WarteLeer();
        EXPECT_EQ(zaehler->nimm(), std::vector<std::string>{}) << "the entry below heard nothing";
    }
    // Afterwards a tap reaches the entry as before.
    QTest::mouseClick(w(), Qt::LeftButton, {}, brett(300, 300));
    a.faden->WarteLeer();
    EXPECT_EQ(zaehler->nimm(), (std::vector<std::string>{"an", "los"}));
}

TEST_F(Interaktiv, APointIsPlacedByAClickAndTheCircleShownWhileDragged) {
    starte([](Wirkpult* wp) -> std::shared_ptr<Geo> { return wp->NeuerPunktInteraktiv(); });
    QTest::mouseClick(w(), Qt::LeftButton, {}, brett(250, 321));
    const auto p = ergebnis();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetX(), 250);
    EXPECT_EQ(p->GetY(), 321);
    EXPECT_TRUE(schwarz(250, 321));

    // The preview follows the pointer: the old radius's cells go, the new ones come.
    starte([](Wirkpult* wp) -> std::shared_ptr<Geo> { return wp->NeuerKreisInteraktiv(); });
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(200, 200));
    QTest::mouseMove(w(), brett(240, 200));
    EXPECT_TRUE(schwarz(240, 200));
    QTest::mouseMove(w(), brett(220, 200));
    EXPECT_FALSE(schwarz(240, 200));
    EXPECT_TRUE(schwarz(220, 200));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, brett(220, 200));
    const auto k = ergebnis();
    ASSERT_TRUE(k);
    EXPECT_EQ(TextformVon(k.get()), "Kreis: 180 180 20");
}

TEST_F(Interaktiv, ATextIsTypedAtTheClickedBaseline) {
    starte([](Wirkpult* wp) -> std::shared_ptr<Geo> { return wp->NeuerTextInteraktiv(); });
    QTest::mouseClick(w(), Qt::LeftButton, {}, brett(20, 40)); // also gives the board the focus
    // A millisecond apart, as real key strokes are: a press with the timestamp of the same
    // key's release counts as auto-repeat.
    QTest::keyClick(w(), Qt::Key_H, Qt::ShiftModifier, 1);
    for (const char c : std::string("allo")) QTest::keyClick(w(), c, {}, 1);
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_X, Qt::Key_Backspace, Qt::Key_2, Qt::Key_Return})
        QTest::keyClick(w(), k, {}, 1);
    const auto t = ergebnis();
    ASSERT_TRUE(t);
    EXPECT_EQ(TextformVon(t.get()), "Text: 20 40 Hallo 2");
    a.faden->WarteLeer();
    EXPECT_EQ(zaehler->nimm(), std::vector<std::string>{}) << "typing reached no listener";
    QTest::keyClick(w(), Qt::Key_A);
    a.faden->WarteLeer();
    EXPECT_EQ(zaehler->nimm(), std::vector<std::string>{"A"});
}

TEST_F(Interaktiv, CalledFromAListenerItReturnsNothingAndInputGoesOn) {
    struct Rufer : TastaturInterface {
        Wirkpult* wp;
        mitschrift::Aufzeichnung<bool> leer;
        explicit Rufer(Wirkpult* w) : wp(w) {}
        void TasteGedrueckt(const std::string&) override { leer.schreibe(wp->NeuerKreisInteraktiv() == nullptr); }
    };
    auto r = std::make_shared<Rufer>(a.wp);
    a.wp->WillTasteninfo(r);
    QTest::mouseClick(w(), Qt::LeftButton, {}, brett(300, 300));
    QTest::keyClick(w(), Qt::Key_A);
    QTest::keyClick(w(), Qt::Key_B);
    a.faden->WarteLeer();
    EXPECT_EQ(r->leer.zeilen(), (std::vector<bool>{true, true}));
    EXPECT_EQ(zaehler->nimm(), (std::vector<std::string>{"an", "los", "A", "B"}));
}
