// The board's cell grid and the interface every shape implements.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace wirkpult {

inline constexpr std::int64_t Breite = 400; // cells across
inline constexpr std::int64_t Hoehe = 500;  // cells down

// 400 x 500 cells, indexed [x][y] (x-major, one block); true is a black cell.
struct Matrix {
    std::array<std::array<bool, Hoehe>, Breite> Punkte{};

    // Sets cell (x, y) when it lies on the board; any other pair, the whole 64-bit range
    // included, is dropped. The unsigned casts fold the four bound tests into two.
    void setzePunkt(std::int64_t x, std::int64_t y) noexcept {
        if (static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(Breite) &&
            static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(Hoehe))
            Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
    }
};

// The all-clear template that every fresh matrix copies; nothing writes to it.
extern const Matrix basis;

// A fresh matrix: one block copy of basis.
std::shared_ptr<Matrix> NewMatrix();

struct Bereich;
class Formauskunft;

// Every shape: a position, a hit test, a move, and drawing into a matrix.
class Geo {
public:
    virtual ~Geo() = default;
    virtual std::int64_t GetX() const = 0;
    virtual std::int64_t GetY() const = 0;
    virtual bool IstEnthalten(std::int64_t x, std::int64_t y) const = 0;
    virtual void SetX(std::int64_t x) = 0;
    virtual void SetY(std::int64_t y) = 0;
    virtual void Verschieben(std::int64_t x, std::int64_t y) = 0;
    virtual void Zeichnen(Matrix& m) const = 0;

private:
    // What the library asks a shape besides, through Formauskunft alone (after the operations
    // above, so that theirs stay the slots they are). Each of the library's shapes answers for
    // itself; any other Geo, a learner's own, keeps these answers.
    friend class Formauskunft;
    // Sets rahmen to the part of the board that holds every cell Zeichnen sets; false when the
    // shape cannot tell without drawing (here: never tells).
    virtual bool eigenerRahmen(Bereich& rahmen) const;
    // The text form of a draggable entry's shape (here: its own Textform's, else "Geo").
    virtual std::string eigeneTextform() const;
};

} // namespace wirkpult
