#include "Winebuehne.hpp"

#include <signal.h>
#include <sys/wait.h>

#include <iostream>
#include <thread>

namespace wine {

Aufruf aufruf;

void Winebuehne::starte(const std::string& exe) {
    std::vector<std::string> befehl = aufruf.emulator;
    befehl.push_back(exe);
    starteInSitzung(befehl);
}

void Winebuehne::starteInSitzung(const std::vector<std::string>& imInnern, std::chrono::milliseconds frist) {
    std::vector<std::string> befehl = {aufruf.sitzung, "--anzeige", anzeige, "--"};
    befehl.insert(befehl.end(), imInnern.begin(), imInnern.end());
    // The session boots a fresh Wine prefix before the program starts.
    fensterFrist = frist;
    // A Windows program takes Qt's own platform: unter-wine hands QT_ variables on to it.
    const auto ok = starteSpiel(befehl, {{"QT_QPA_PLATFORM", std::nullopt}});
    const auto st = spielprozess().status();
    if (!ok && st && WIFEXITED(*st) && WEXITSTATUS(*st) == 77) GTEST_SKIP() << spielProtokoll();
    ASSERT_TRUE(alsAssertion(ok));
}

::testing::AssertionResult Winebuehne::schliessenEndetMitNull() {
    schliesseFenster();
    const auto bis = e2e::Uhr::now() + 1s;
    while (bild().breite > 0 && e2e::Uhr::now() < bis) std::this_thread::sleep_for(10ms);
    if (bild().breite > 0) return ::testing::AssertionFailure() << "the window still shows 1 s after the close request";
    const auto st = warteAufSpielende(10s);
    if (!st)
        return ::testing::AssertionFailure()
               << "the session still runs 10 s after the close request; output: " << spielProtokoll();
    if (!WIFEXITED(*st) || WEXITSTATUS(*st) != 0)
        return ::testing::AssertionFailure() << e2e::beschreibe(*st) << "; output: " << spielProtokoll();
    return ::testing::AssertionSuccess();
}

void Winebuehne::TearDown() {
    if (HasFailure() && dpy)
        std::cerr << "[   wine   ] screen at the end of the test: " << sichere("ende")
                  << "\n[   wine   ] the program's output: " << spielProtokoll() << "\n";
    // The session ends its Wine programs and its prefix when asked; the kit's own end would
    // kill it after a short grace, leaving them behind.
    if (auto& p = spielprozess(); p.laeuft()) {
        ::kill(-p.pid(), SIGTERM);
        p.warteAufEnde(30s);
    }
    beende();
}

} // namespace wine

// winetests [GoogleTest's options] --sitzung SITZUNG --spiel SPIEL.exe --hoerer HOERER.exe
//           --ablage ORDNER [--bausatz ZIP --spielquelle ORDNER] -- UNTER-WINE [ITS OPTIONS]
// Exits with 77 (skipped) when every test it ran was skipped.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto& a = wine::aufruf;
    int i = 1;
    for (; i + 1 < argc && std::string(argv[i]) != "--"; i += 2) {
        const std::string name = argv[i];
        std::string* ziel = name == "--sitzung"       ? &a.sitzung
                            : name == "--spiel"       ? &a.spiel
                            : name == "--hoerer"      ? &a.hoerer
                            : name == "--ablage"      ? &a.ablage
                            : name == "--bausatz"     ? &a.bausatz
                            : name == "--spielquelle" ? &a.spielquelle
                                                      : nullptr;
        if (!ziel) break;
        *ziel = argv[i + 1];
    }
    if (i < argc && std::string(argv[i]) == "--") a.emulator.assign(argv + i + 1, argv + argc);
    if (a.sitzung.empty() || a.spiel.empty() || a.hoerer.empty() || a.ablage.empty() || a.emulator.empty()) {
        std::cerr << "usage: " << argv[0]
                  << " [gtest options] --sitzung SITZUNG --spiel SPIEL.exe --hoerer HOERER.exe --ablage DIR"
                     " -- UNTER-WINE [OPTIONS]\n";
        return 2;
    }
    const int ergebnis = RUN_ALL_TESTS();
    const auto* alle = ::testing::UnitTest::GetInstance();
    if (ergebnis == 0 && alle->skipped_test_count() > 0 && alle->successful_test_count() == 0) return 77;
    return ergebnis;
}
