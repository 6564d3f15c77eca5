// The brush: MaleKreis stamps a filled circle around its centre on the paint layer in one call,
// the cells a VollerMittelkreis draws, kept through redraws until a wipe; any numbers go.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Pruefbrett.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;

TEST(Pinsel, AFilledCircleOnThePaintLayerThatStaysUntilAWipe) {
    const auto brett = pruefbrett::Teile().baue();
    Wirkpult& wp = *brett;
    wp.MaleKreis(100, 120, 7);
    wp.MaleKreis(5, 5, 0);      // one cell
    wp.MaleKreis(300, 300, -3); // nothing
    Matrix soll{};
    VollerMittelkreis(100, 120, 7).Zeichnen(soll);
    soll.setzePunkt(5, 5);
    EXPECT_EQ(wp.Mal->Matrix->Punkte, soll.Punkte);
    // A shape moved across it and a full redraw leave the paint as it is.
    auto k = wp.NeuerKreis(90, 110, 5);
    wp.VerschiebeObjektNach(k, 200, 200);
    wp.StoppeZeichnen();
    wp.StarteZeichnen();
    NewKreis(200, 200, 5)->Zeichnen(soll);
    EXPECT_EQ(wp.Mal->Matrix->Punkte, soll.Punkte);
    wp.Abwischen();
    EXPECT_EQ(wp.Mal->Matrix->Punkte, basis.Punkte);
}

TEST(Pinsel, ExtremeCentresAndRadiiCostNoMoreThanTheBoard) {
    const auto brett = pruefbrett::Teile().baue();
    Wirkpult& wp = *brett;
    constexpr std::int64_t gross = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t klein = std::numeric_limits<std::int64_t>::min();
    wp.MaleKreis(klein, gross, gross);
    wp.MaleKreis(gross, gross, 5);
    EXPECT_EQ(wp.Mal->Matrix->Punkte, basis.Punkte);
    wp.MaleKreis(200, 250, gross); // covers the whole board
    for (std::int64_t x = 0; x < Breite; x += 57)
        for (std::int64_t y = 0; y < Hoehe; y += 61) EXPECT_TRUE(wp.Mal->Matrix->Punkte[x][y]) << x << "," << y;
}

} // namespace
