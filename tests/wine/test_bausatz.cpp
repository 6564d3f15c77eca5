// The game as a learner builds it with the Windows kit, under Wine: the kit unpacked below a
// folder with spaces and umlauts, the game's source in a learner's folder and bau run there
// (tests/wine/bausatz --spiel); the game bau built and started is played by the bot to its
// end, and the window manager's close ends it, and bau with it, with exit status 0.
#include <filesystem>

#include "Winebuehne.hpp"

namespace wine {
namespace {

class Bausatz : public Winebuehne {
protected:
    void SetUp() override {
        if (aufruf.bausatz.empty() || aufruf.spielquelle.empty())
            GTEST_SKIP() << "no kit given (--bausatz ZIP --spielquelle ORDNER)";
        Winebuehne::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto skript = std::filesystem::path(aufruf.sitzung).parent_path() / "bausatz";
        // Unpacking the kit and compiling under Wine come before the window.
        starteInSitzung({skript.string(), "--spiel", aufruf.bausatz, aufruf.spielquelle}, 240s);
    }
};

TEST_F(Bausatz, MitBauGebautesSpielZuEndeGespielt) {
    ASSERT_TRUE(ersterStand());
    klick(e2e::brettLinks + 200, e2e::brettOben + 250); // the board takes the keys
    ASSERT_TRUE(spieleZuEnde(richtungen(false)));
    EXPECT_TRUE(schliessenEndetMitNull());
}

} // namespace
} // namespace wine
