/*
 * Pins down the board's cell grid: which coordinates setzePunkt accepts, that NewMatrix hands out
 * blank and independent grids, and how the cells lie in memory. The tests count the set cells of a
 * whole matrix, so a write to a wrong cell shows up as well as a missing one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "wirkpult/Matrix.hpp"

namespace {

using wirkpult::Matrix;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::size_t gesetzte(const Matrix& m) {
    std::size_t n = 0;
    for (const auto& spalte : m.Punkte) n += static_cast<std::size_t>(std::count(spalte.begin(), spalte.end(), true));
    return n;
}

struct Zelle {
    std::int64_t x, y;
    bool aufDemBrett;
};

TEST(Matrix, SetzePunktSetztNurZellenAufDemBrett) {
    const Zelle faelle[] = {
        {0, 0, true},
        {399, 499, true},
        {399, 0, true},
        {0, 499, true},
        {200, 250, true},
        {400, 0, false},
        {0, 500, false},
        {-1, 0, false},
        {0, -1, false},
        {400, 500, false},
        {kMax, 0, false},
        {0, kMax, false},
        {kMin, 0, false},
        {0, kMin, false},
        {kMin, kMax, false},
        {kMax, kMin, false},
        {kMin, kMin, false},
        {kMax, kMax, false},
        // Values whose low bits name a cell on the board.
        {kMin + 5, 5, false},
        {5, kMin + 5, false},
        {(std::int64_t{1} << 32) + 5, 5, false},
    };
    for (const Zelle& z : faelle) {
        // A zeroed matrix for each case, so the count can come from this case's cell alone.
        Matrix m{};
        m.setzePunkt(z.x, z.y);
        SCOPED_TRACE(::testing::Message() << "(" << z.x << ", " << z.y << ")");
        ASSERT_EQ(gesetzte(m), z.aufDemBrett ? 1u : 0u);
        // The cells are indexed only for coordinates on the board; the others would reach outside
        // the array.
        if (z.aufDemBrett) {
            EXPECT_TRUE(m.Punkte[static_cast<std::size_t>(z.x)][static_cast<std::size_t>(z.y)]);
        }
        m.setzePunkt(z.x, z.y); // setting again changes nothing
        EXPECT_EQ(gesetzte(m), z.aufDemBrett ? 1u : 0u);
    }
}

TEST(Matrix, NewMatrixIstLeerAuchNachBemaltenMatrizen) {
    auto a = wirkpult::NewMatrix();
    auto b = wirkpult::NewMatrix();
    for (std::int64_t x = 0; x < wirkpult::Breite; ++x)
        for (std::int64_t y = 0; y < wirkpult::Hoehe; ++y) a->setzePunkt(x, y);
    b->setzePunkt(7, 9);
    // The full board: 400 columns of 500 cells.
    EXPECT_EQ(gesetzte(*a), 200000u);
    EXPECT_EQ(gesetzte(*b), 1u); // copies are independent

    // Asked for while a is still alive and fully painted, so a blank result shows that painting
    // reached neither the new matrix nor the shared basis.
    auto frisch = wirkpult::NewMatrix();
    EXPECT_NE(frisch.get(), a.get());
    EXPECT_EQ(gesetzte(*frisch), 0u);
    EXPECT_EQ(gesetzte(wirkpult::basis), 0u);
}

TEST(Matrix, PunkteLiegenSpaltenweiseInEinemBlock) {
    // x-major: cell (x, y) is byte 500 x + y of the block.
    Matrix m{};
    // Holds only if a bool takes one byte and no padding lies between the columns; the byte
    // offsets below depend on that.
    static_assert(sizeof(m.Punkte) == 400 * 500);
    m.setzePunkt(1, 2);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&m.Punkte);
    // Cell (1, 2) is byte 502; the count after it shows that the other 199999 bytes stayed zero.
    EXPECT_EQ(bytes[500 + 2], 1);
    EXPECT_EQ(std::count(bytes, bytes + sizeof(m.Punkte), 0), 400 * 500 - 1);
}

} // namespace
