// The fixtures of the web tests: the browser stage (Browserbuehne) for a test, its logs and
// screenshots under the test's name, and the same with the end-to-end kit's game bot.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Browserbuehne.hpp"
#include "kit/Gtest.hpp"

namespace web {

using e2e::alsAssertion;

class Webtest : public ::testing::Test, protected Browserbuehne {
protected:
    Webtest() : Browserbuehne(WIRKPULT_WEBTREIBER, ablage()) {}

    void SetUp() override {
        std::string warum;
        ASSERT_TRUE(starteBrowser(warum, skala())) << warum;
    }
    // The display's device pixel ratio for the test.
    virtual double skala() const { return 1.0; }
    void TearDown() override {
        if (!HasFailure()) return;
        std::string zeilen;
        for (const auto& z : konsole()) zeilen += "\n  " + z;
        ADD_FAILURE() << "the page's console:" << zeilen << "\nscreen: " << sichere("ende");
    }

    // Opens the page built as `seite` (web/<seite> of the emscripten build).
    ::testing::AssertionResult oeffne(const std::string& seite) {
        return alsAssertion(Browserbuehne::oeffne(std::string(WIRKPULT_WEBSEITEN) + "/" + seite));
    }
    ::testing::AssertionResult warte(const std::string& was, std::chrono::milliseconds frist,
                                     const e2e::Pruefung& passt, Bild* gefunden = nullptr) {
        return alsAssertion(Browserbuehne::warte(was, frist, passt, gefunden));
    }
    // Watches the rectangle (x, y, b, h) for `dauer`: a failure where it differs from `bezug`.
    ::testing::AssertionResult bleibtStill(const std::string& was, const Bild& bezug, int x, int y, int b, int h,
                                           std::chrono::milliseconds dauer);
    // Waits until the expression's value in the page (JSON) is `soll`.
    ::testing::AssertionResult warteAufWert(const std::string& ausdruck, const std::string& soll,
                                            std::chrono::milliseconds frist = 5s);
    // Waits until the board shows exactly these cells (the frame is added) at zoom 1.
    ::testing::AssertionResult warteAufZellen(const std::string& was, e2e::Zellen soll);

private:
    static std::string ablage() {
        const std::string ordner = WIRKPULT_WEB_ABLAGE;
        std::filesystem::create_directories(ordner);
        return ordner + "/" + e2e::testname();
    }
};

using Webspiel = e2e::MitSpieler<Webtest>;

// A board cell's centre in window units.
inline double zelleX(int x) { return e2e::brettLinks + x + 0.5; }
inline double zelleY(int y) { return e2e::brettOben + y + 0.5; }

} // namespace web
