// Where the shapes of a board lie: the bounding box of each listed shape's drawn cells, filed
// by tiles of the board, so that a change in one small region redraws only the shapes that can
// reach it, however many others the board holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "wirkpult/Bereich.hpp"
#include "wirkpult/Formauskunft.hpp"
#include "wirkpult/Matrix.hpp"

namespace wirkpult {

// The part of the board that holds every cell g draws, as g's own type answers it; none when
// it cannot tell (a learner's Geo, or a type derived from one of ours, which may draw in its
// own way): then only its drawing tells (rahmenDer).
inline std::optional<Bereich> rahmenVon(const Geo& g) { return Formauskunft::rahmen(g); }
// The bounding box of the set cells of m.
Bereich rahmenDer(const Matrix& m);

class Formindex {
public:
    Formindex();

    // A list position filed nowhere (it holds no shape).
    static constexpr std::uint32_t keinPlatz = UINT32_MAX;

    void leere();
    // One more occurrence of g (the lists allow a shape twice), drawing within b; the place it
    // is filed at (the same for every occurrence).
    std::uint32_t fuege(const std::shared_ptr<Geo>& g, const Bereich& b);
    // The shape filed at place p draws within b now.
    void setzePlatz(std::uint32_t p, const Bereich& b);
    // Every occurrence of g.
    void entferne(const Geo* g);
    // g draws within b now; false when g is not listed.
    bool setze(const Geo* g, const Bereich& b);
    std::optional<Bereich> rahmen(const Geo* g) const;
    // Each listed shape whose box meets b, once, in no particular order; appended to aus.
    // False (with aus incomplete) as soon as there are more than hoechstens.
    bool in(const Bereich& b, std::vector<std::shared_ptr<Geo>>& aus, std::size_t hoechstens = SIZE_MAX);
    // Every listed shape, once.
    void alle(std::vector<std::shared_ptr<Geo>>& aus) const;
    std::size_t groesse() const noexcept { return nachForm_.size(); }
    // The entries in the tiles, stale ones included: never more than about twice the live
    // ones, however often the shapes move.
    std::size_t eintraege() const noexcept { return eintraege_; }

private:
    struct Platz {
        std::shared_ptr<Geo> form;
        Bereich rahmen;
        std::uint32_t stand = 0;  // counts the moves: older entries in the tiles are stale
        std::uint32_t anzahl = 0; // occurrences in the lists
        std::uint64_t gesehen = 0;
    };
    struct Eintrag {
        std::uint32_t platz;
        std::uint32_t stand;
    };
    void lege(std::uint32_t p);
    // p's box leaves the live entries (it moves, or goes).
    void vergiss(const Platz& pl);
    // Every tile swept of its stale entries.
    void kehre();

    std::vector<Platz> plaetze_;
    std::vector<std::uint32_t> frei_;
    std::unordered_map<const Geo*, std::uint32_t> nachForm_;
    std::vector<std::vector<Eintrag>> kacheln_;
    std::uint64_t suche_ = 0;
    std::size_t eintraege_ = 0; // entries in the tiles
    std::size_t lebend_ = 0;    // of them, those of the shapes' present boxes
};

} // namespace wirkpult
