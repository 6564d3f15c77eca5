// The board picture as a 32-bit image, computed in bulk: every pixel exactly as bildpunkt
// (Bildpunkt.hpp) gives it, at a cost close to writing the image once.
//
// Plain C++ on a pixel buffer, so that the window layer only hands in its image's memory.
// How it gets there:
// - which cell column each pixel column shows, and which cell row each pixel row shows, is
//   worked out once per size and zoom with zelleBei, the same single-precision quotient as
//   the per-pixel rule;
// - the cells are taken over transposed (one contiguous byte row per cell row), with the frame
//   columns 0 and 399 set, so a pixel row is read from one cell row left to right;
// - a pixel row is cut into pieces: a stretch that shows consecutive cells one pixel each is
//   converted 16 cells at a time (SSE2 where the compiler has it, plain loops elsewhere), a
//   stretch that shows one cell (or the white beyond the board) is filled;
// - a pixel row that shows the same cell row as the one above it is a copy of that row;
//   the frame rows 0 and 499 are black across the whole raster.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Bereich.hpp"
#include "Matrix.hpp"

namespace wirkpult {

class Bildrechnung {
public:
    Bildrechnung();

    // Takes the cells of m and the zoom as the state to show; the cells are copied, so m may
    // change afterwards. Call it under whatever lock guards m: the copy is the snapshot.
    void uebernimm(const Matrix& m, float zoom) noexcept;
    // The same for the cells of nur alone (the others stay as taken before); nur cut to the board.
    // Returns where cells took another value: the smallest rectangle around them (empty when
    // none did), since a part marked as changed may hold the same cells again (a wipe and the
    // same shapes drawn anew). belegbar: where m may hold set cells at all, as its owner's record
    // says (outside it m is clear); a whole board is then compared only there and where the
    // cells taken before may be set.
    Bereich uebernimm(const Matrix& m, float zoom, const Bereich& nur,
                      const Bereich& belegbar = Bereich::brett()) noexcept;
    // The cells that took another value at the last uebernimm with nur, as a few rectangles
    // inside the one it returned (none when no cell did): where a wipe and a redraw moved one
    // shape, the cells of its old and new edges rather than the box around both. Together they
    // hold every such cell; they may also hold some that kept their value.
    static constexpr std::size_t hoechstensTeile = 32;
    const Bereich* geaenderteTeile() const noexcept { return teile_.data(); }
    std::size_t geaenderteTeileAnzahl() const noexcept { return teileAnzahl_; }
    // The zoom taken over last.
    float zoom() const noexcept { return zoom_; }

    // Writes the picture of the state taken over: breite x hoehe pixels, pixel row yy at
    // bild + yy * zeilenabstand (in pixels, at least breite), black pixels as schwarz, the
    // others as weiss. Sizes of 0 or less write nothing.
    void fuelle(std::uint32_t* bild, std::size_t zeilenabstand, int breite, int hoehe, std::uint32_t schwarz,
                std::uint32_t weiss);

    // A rectangle of pixels, columns x0..x1 and rows y0..y1; empty when x0 > x1 or y0 > y1.
    struct Pixel {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool leer() const noexcept { return x0 > x1 || y0 > y1; }
    };
    // As fuelle, but writes only the pixels of teil (cut to the picture); the others stay.
    void fuelle(std::uint32_t* bild, std::size_t zeilenabstand, int breite, int hoehe, std::uint32_t schwarz,
                std::uint32_t weiss, Pixel teil);
    // The pixels of a breite x hoehe picture at the zoom taken over that show one of the cells of
    // zellen: the first and the last column and row whose cell lies in it (a cell column may
    // show in no pixel at a zoom below 1, and the pixels beyond the board show no cell).
    Pixel pixelVon(const Bereich& zellen, int breite, int hoehe) const noexcept;

private:
    // A piece of a pixel row: consecutive cells one pixel each (Folge), or one cell over all
    // its pixels (Lauf; KurzerLauf when one 4-pixel store may write it).
    struct Stueck {
        enum class Art : std::uint8_t { Folge, Lauf, KurzerLauf };
        Art art;
        std::int32_t zelle;   // first cell column shown; 400: white beyond the board
        std::uint32_t laenge; // pixels
    };

    Bereich uebernimmAlleVergleichend(const Matrix& m, const Bereich& belegbar) noexcept;
    // The rows y0..y1 of the cell columns x0..x1 compared as uebernimmAlleVergleichend does,
    // with neueZeilen_ holding the new cells there: the box of the changes, and their parts.
    Bereich vergleicheZeilen(std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) noexcept;
    void planeSpalten(int breite);
    void planeBloecke(std::uint32_t breite);
    void planeZeilen(int hoehe);

    // Cell rows 0 to 499 transposed, then a row for the pixel rows beyond the board (only the
    // frame columns set); one byte per cell, 0 or 1.
    std::vector<std::uint8_t> zeilen_;
    // The same form, for the whole board taken over at once and held against zeilen_.
    std::vector<std::uint8_t> neueZeilen_;
    // The cells as taken over, in the matrix's own form (the frame columns as they were), once a
    // whole board has been: zeilen_ is their transposition. A whole board taken over again is
    // compared with them column by column, where the memory lies in a row, and transposed and
    // compared cell by cell only in the box around the columns and rows that differ.
    std::unique_ptr<Matrix> vorher_;
    bool vorherGueltig_ = false;
    // Where the cells held may be set, the frame columns aside: outside it they are all clear.
    Bereich belegt_ = Bereich::brett();
    std::array<Bereich, hoechstensTeile> teile_{};
    std::size_t teileAnzahl_ = 0;
    float zoom_ = 1.0f;

    // 16 pixels of a row, from the 16 cells from zelle on: pixel i shows cell zelle + wahl[i].
    struct Block {
        std::int32_t zelle;
        std::uint32_t start; // first pixel
        std::array<std::uint8_t, 16> wahl;
    };

    // The plans, for the size and zoom they were made for.
    std::vector<Stueck> stuecke_;
    // Where the pieces are short (a zoom above 1, where most cells show two to four pixels) and
    // the processor can pick bytes by a table (SSSE3), a whole row is written in blocks instead:
    // the pixels that show the board (the last block overlapping the one before it), then the
    // white beyond. Empty otherwise.
    std::vector<Block> bloecke_;
    std::uint32_t bloeckeBis_ = 0;           // the pixels that the blocks cover
    std::vector<std::int32_t> zeilenquelle_; // per pixel row: a row of zeilen_, or -1 for black
    int planBreite_ = -1, planHoehe_ = -1;
    std::uint32_t spaltenZoom_ = 0, zeilenZoom_ = 0; // the zoom's bits for each plan
};

} // namespace wirkpult
