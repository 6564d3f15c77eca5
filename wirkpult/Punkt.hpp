// A single cell, and the position part of every other shape.
#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Matrix.hpp"

namespace wirkpult {

// X and Y are plain fields, for a single thread. The position operations read and write them
// as atomics, so that a routine may read a shape's place with GetX and GetY while the user
// drags it, and the drag moves it with SetX and SetY (neither waits for the other).
struct Punkt : Geo {
    std::int64_t X = 0;
    std::int64_t Y = 0;

    Punkt() = default;
    Punkt(std::int64_t x, std::int64_t y) : X(x), Y(y) {}
    Punkt(const Punkt& p) : Geo(p), X(p.GetX()), Y(p.GetY()) {}
    Punkt& operator=(const Punkt& p) {
        SetX(p.GetX());
        SetY(p.GetY());
        return *this;
    }

    std::int64_t GetX() const override { return lies(X); }
    std::int64_t GetY() const override { return lies(Y); }
    bool IstEnthalten(std::int64_t x, std::int64_t y) const override { return x == X && y == Y; }
    void SetX(std::int64_t x) override { schreibe(X, x); }
    void SetY(std::int64_t y) override { schreibe(Y, y); }
    // Adds (x, y) to the position; a sum past the 64-bit range wraps around.
    void Verschieben(std::int64_t x, std::int64_t y) override;
    void Zeichnen(Matrix& m) const override { m.setzePunkt(X, Y); }

protected:
    // Relaxed: each coordinate on its own is whole; X and Y together are not one step.
    // (atomic_ref takes no const type; the load writes nothing.)
    static std::int64_t lies(const std::int64_t& feld) noexcept {
        return std::atomic_ref<std::int64_t>(const_cast<std::int64_t&>(feld)).load(std::memory_order_relaxed);
    }
    static void schreibe(std::int64_t& feld, std::int64_t wert) noexcept {
        std::atomic_ref<std::int64_t>(feld).store(wert, std::memory_order_relaxed);
    }

private:
    // The library's question (see Geo): its cell. (Its text form is a Geo's: a point has none of its own.)
    bool eigenerRahmen(Bereich& rahmen) const override;
};

// A shape's text form: its caption, then the numbers in decimal ("-" for negatives), parted
// by single blanks: beschrifte("Kreis: ", {10, 20, 30}) is "Kreis: 10 20 30".
std::string beschrifte(std::string_view titel, std::initializer_list<std::int64_t> zahlen);

} // namespace wirkpult
