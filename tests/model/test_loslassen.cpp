// Releases as a game that tracks keys and buttons needs them: a listener that heard a press
// hears its release once, also when an interactive shape began to wait in between, and never
// a release whose press it did not hear (the keys of a text being typed are the text's).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Mitschrift.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;
using mitschrift::Zeilen;

struct Hoerer : ZeigerInterface, LoslassInterface, mitschrift::Mitschrift {
    void KnopfGedrueckt(const std::string& k, std::int64_t, std::int64_t) override { schreibe("druck " + k); }
    void KnopfLosgelassen(const std::string& k, std::int64_t, std::int64_t) override { schreibe("los " + k); }
    void TasteGedrueckt(const std::string& n) override { schreibe("+" + n); }
    void TasteLosgelassen(const std::string& n) override { schreibe("-" + n); }
};

TEST(Loslassen, APressBeforeAPlacingIsReleasedWhileItWaits) {
    auto hoerer = std::make_shared<Hoerer>();
    Pruefstand stand([hoerer](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer);
        wp->WillMausinfo(hoerer);
        while (!wp->TasteGehalten("A")) wp->Pause(10);
        wp->NeuerKreisInteraktiv();
    });
    stand.TasteHalten("A");
    stand.MausDruecken(50, 50, "Rechts");
    ASSERT_TRUE(stand.Uhr(10)); // the routine sees A held and waits for its circle
    ASSERT_TRUE(stand.Pult()->Mal->WartetAufPlatzierung());
    stand.TasteLoslassen("A");
    stand.MausLoslassen(50, 50, "Rechts");
    stand.Warte();
    EXPECT_FALSE(stand.Pult()->TasteGehalten("A"));
    EXPECT_FALSE(stand.Pult()->MausGedrueckt());
    EXPECT_EQ(hoerer->nimm(), (Zeilen{"+A", "druck Rechts", "-A", "los Rechts"}));
    // The placing's own press and release are its own.
    stand.Tippen(100, 100);
    EXPECT_TRUE(stand.Fertig());
    EXPECT_EQ(hoerer->nimm(), Zeilen{});
}

TEST(Loslassen, TheKeysOfATextBeingTypedReachNoListenerNotEvenAsReleases) {
    auto hoerer = std::make_shared<Hoerer>();
    Pruefstand stand([hoerer](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer);
        wp->NeuerTextInteraktiv();
    });
    stand.Tippen(10, 20);
    stand.Taste("H");
    stand.Taste("Return"); // ends the text
    EXPECT_TRUE(stand.Fertig());
    EXPECT_EQ(hoerer->nimm(), Zeilen{});
    stand.Taste("B");
    stand.Warte();
    EXPECT_EQ(hoerer->nimm(), (Zeilen{"+B", "-B"}));
}

} // namespace
