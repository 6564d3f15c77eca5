#include "Bildrechnung.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "Bildpunkt.hpp"
#include "Ganzzahl.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#define WIRKPULT_SSE2 1
#endif
// Picking bytes by a table (SSSE3) is newer than the processors a build for x86-64 assumes: GCC
// and clang compile the one function that uses it for it, which runs only where the processor
// says it has it.
#if WIRKPULT_SSE2 && (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define WIRKPULT_SSSE3 1
#endif

namespace wirkpult {

namespace {

constexpr std::size_t spalten = static_cast<std::size_t>(Breite);
// A row of cells in the copy: the 400 cells, then one that is never set, for the pixels beyond
// the board (so that every piece reads a cell), then padding to 16.
constexpr std::size_t zeilenlaenge = spalten + 16;
constexpr std::int32_t jenseits = static_cast<std::int32_t>(spalten);
constexpr std::size_t zeilen = static_cast<std::size_t>(Hoehe);
constexpr std::int32_t ausserhalb = static_cast<std::int32_t>(Hoehe); // the row beyond the board
constexpr std::int32_t schwarzeZeile = -1;

Bereich aufsBrett(const Bereich& b) noexcept {
    const Bereich r{std::max<std::int64_t>(b.x0, 0), std::max<std::int64_t>(b.y0, 0),
                    std::min<std::int64_t>(b.x1, Breite - 1), std::min<std::int64_t>(b.y1, Hoehe - 1)};
    return r.leer() ? Bereich{} : r;
}

// Cells [x0, x0 + 16) x [y0, y0 + 16) of m into t, transposed.
void transponiere16(const Matrix& m, std::size_t x0, std::size_t y0, std::uint8_t* t) noexcept {
#if WIRKPULT_SSE2
    __m128i r[16];
    for (std::size_t i = 0; i < 16; ++i)
        r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&m.Punkte[x0 + i][y0]));
    // Register k and byte b as one 8-bit index (k, b): interleaving the bytes of register k
    // with those of k + 8 into registers 2k and 2k + 1 rotates that index left by one bit.
    // Four rounds swap its halves, which is the transposition.
    for (int runde = 0; runde < 4; ++runde) {
        __m128i n[16];
        for (int k = 0; k < 8; ++k) {
            n[2 * k] = _mm_unpacklo_epi8(r[k], r[k + 8]);
            n[2 * k + 1] = _mm_unpackhi_epi8(r[k], r[k + 8]);
        }
        std::copy(n, n + 16, r);
    }
    for (std::size_t j = 0; j < 16; ++j)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + (y0 + j) * zeilenlaenge + x0), r[j]);
#else
    for (std::size_t i = 0; i < 16; ++i)
        for (std::size_t j = 0; j < 16; ++j) t[(y0 + j) * zeilenlaenge + x0 + i] = m.Punkte[x0 + i][y0 + j];
#endif
}

#if WIRKPULT_SSE2
// 16 pixels at z from a mask of 0xff per black pixel: weiss ^ (mask & (schwarz ^ weiss)), the
// mask widened to 0xffffffff per pixel.
inline void schreibe16(__m128i schwarzMaske, std::uint32_t* z, __m128i w, __m128i d) noexcept {
    const __m128i lo = _mm_unpacklo_epi8(schwarzMaske, schwarzMaske),
                  hi = _mm_unpackhi_epi8(schwarzMaske, schwarzMaske);
    auto* ziel = reinterpret_cast<__m128i*>(z);
    _mm_storeu_si128(ziel, _mm_xor_si128(w, _mm_and_si128(_mm_unpacklo_epi16(lo, lo), d)));
    _mm_storeu_si128(ziel + 1, _mm_xor_si128(w, _mm_and_si128(_mm_unpackhi_epi16(lo, lo), d)));
    _mm_storeu_si128(ziel + 2, _mm_xor_si128(w, _mm_and_si128(_mm_unpacklo_epi16(hi, hi), d)));
    _mm_storeu_si128(ziel + 3, _mm_xor_si128(w, _mm_and_si128(_mm_unpackhi_epi16(hi, hi), d)));
}
#endif

// n pixels from n consecutive cells.
void folge(const std::uint8_t* zelle, std::uint32_t* z, std::uint32_t n, std::uint32_t schwarz,
           std::uint32_t weiss) noexcept {
    std::uint32_t k = 0;
#if WIRKPULT_SSE2
    if (n >= 16) {
        const __m128i w = _mm_set1_epi32(static_cast<int>(weiss));
        const __m128i d = _mm_set1_epi32(static_cast<int>(schwarz ^ weiss));
        const __m128i null = _mm_setzero_si128();
        const auto block = [&](std::uint32_t i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zelle + i));
            schreibe16(_mm_cmpgt_epi8(v, null), z + i, w, d);
        };
        for (; k + 16 <= n; k += 16) block(k);
        if (k < n) block(n - 16); // the last 16 again, overlapping: same values
        return;
    }
#endif
    for (; k < n; ++k) z[k] = zelle[k] ? schwarz : weiss;
}

#if WIRKPULT_SSSE3
bool hatSsse3() noexcept {
    static const bool ja = __builtin_cpu_supports("ssse3");
    return ja;
}

// The blocks of a row (see Bildrechnung::Block): each one's 16 cells picked into its 16 pixels,
// then turned into colours.
template <class Block>
__attribute__((target("ssse3"))) void bloecke(const std::uint8_t* zelle, std::uint32_t* z, const Block* b,
                                              std::size_t n, std::uint32_t schwarz, std::uint32_t weiss) noexcept {
    const __m128i w = _mm_set1_epi32(static_cast<int>(weiss));
    const __m128i d = _mm_set1_epi32(static_cast<int>(schwarz ^ weiss));
    const __m128i null = _mm_setzero_si128();
    for (const Block* ende = b + n; b != ende; ++b) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zelle + b->zelle));
        const __m128i p = _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b->wahl.data())));
        schreibe16(_mm_cmpgt_epi8(p, null), z + b->start, w, d);
    }
}
#endif

// Of n >= 1 cells of a column, where the new ones differ from the old ones and where the new
// ones are set: the first and the last of each, -1 for none.
struct Spaltenblick {
    std::int64_t ersteAnders = -1, letzteAnders = -1, ersteGesetzt = -1, letzteGesetzt = -1;
};

Spaltenblick blicke(const bool* neu, const bool* alt, std::size_t n) noexcept {
    Spaltenblick s;
    // Bits of cells i, i + 1, ... that differ and that are set.
    const auto merke = [&s](std::uint32_t anders, std::uint32_t gesetzt, std::size_t i) {
        const auto j = static_cast<std::int64_t>(i);
        if (anders) {
            if (s.ersteAnders < 0) s.ersteAnders = j + std::countr_zero(anders);
            s.letzteAnders = std::max(s.letzteAnders, j + 31 - std::countl_zero(anders));
        }
        if (gesetzt) {
            if (s.ersteGesetzt < 0) s.ersteGesetzt = j + std::countr_zero(gesetzt);
            s.letzteGesetzt = std::max(s.letzteGesetzt, j + 31 - std::countl_zero(gesetzt));
        }
    };
#if WIRKPULT_SSE2
    if (n >= 16) {
        // 16 cells at a time, the last 16 overlapping the ones before where n is no multiple.
        const __m128i null = _mm_setzero_si128();
        // Most columns of the part searched are clear in both (the shapes are mostly outlines,
        // and the part is the box around all of them): those are told by one quick pass.
        __m128i irgendwo = null;
        for (std::size_t i = 0; i + 16 <= n; i += 16)
            irgendwo = _mm_or_si128(irgendwo, _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(neu + i)),
                                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(alt + i))));
        irgendwo = _mm_or_si128(irgendwo,
                                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(neu + n - 16)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(alt + n - 16))));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(irgendwo, null)) == 0xffff) return s;
        for (std::size_t i = 0;; i += 16) {
            if (i + 16 > n) i = n - 16;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(neu + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alt + i));
            const auto anders = static_cast<std::uint32_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) & 0xffff);
            const auto gesetzt = static_cast<std::uint32_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(a, null)) & 0xffff);
            merke(anders, gesetzt, i);
            if (i + 16 >= n) return s;
        }
    }
#endif
    for (std::size_t i = 0; i < n; ++i) merke(neu[i] != alt[i], neu[i], i);
    return s;
}

// All cells of m into t, transposed, the frame columns set.
void transponiereAlle(const Matrix& m, std::uint8_t* t) noexcept {
    constexpr std::size_t volleZeilen = zeilen - zeilen % 16;
    for (std::size_t y0 = 0; y0 < volleZeilen; y0 += 16)
        for (std::size_t x0 = 0; x0 < spalten; x0 += 16) transponiere16(m, x0, y0, t);
    for (std::size_t x = 0; x < spalten; ++x)
        for (std::size_t y = volleZeilen; y < zeilen; ++y) t[y * zeilenlaenge + x] = m.Punkte[x][y];
    // The frame columns are black on every row, set or not.
    for (std::size_t y = 0; y < zeilen; ++y) t[y * zeilenlaenge] = t[y * zeilenlaenge + spalten - 1] = 1;
}

} // namespace

Bildrechnung::Bildrechnung() : zeilen_((zeilen + 1) * zeilenlaenge, 0), vorher_(std::make_unique<Matrix>()) {
    std::uint8_t* aussen = zeilen_.data() + zeilen * zeilenlaenge;
    aussen[0] = aussen[spalten - 1] = 1;
    neueZeilen_ = zeilen_; // the row beyond the board and the padding as well
}

void Bildrechnung::uebernimm(const Matrix& m, float zoom) noexcept {
    transponiereAlle(m, zeilen_.data());
    *vorher_ = m;
    vorherGueltig_ = true;
    belegt_ = Bereich::brett();
    zoom_ = zoom;
    teile_[0] = Bereich::brett();
    teileAnzahl_ = 1;
}

Bereich Bildrechnung::uebernimm(const Matrix& m, float zoom, const Bereich& nur, const Bereich& belegbar) noexcept {
    const std::int64_t x0 = std::max<std::int64_t>(nur.x0, 0), x1 = std::min<std::int64_t>(nur.x1, Breite - 1);
    const std::int64_t y0 = std::max<std::int64_t>(nur.y0, 0), y1 = std::min<std::int64_t>(nur.y1, Hoehe - 1);
    zoom_ = zoom;
    teileAnzahl_ = 0;
    if (x0 == 0 && y0 == 0 && x1 == Breite - 1 && y1 == Hoehe - 1) return uebernimmAlleVergleichend(m, belegbar);
    belegt_ = belegt_.mit(aufsBrett(nur));
    Bereich anders;
    std::uint8_t* t = zeilen_.data();
    for (std::int64_t x = x0; x <= x1; ++x) {
        const auto& spalte = m.Punkte[static_cast<std::size_t>(x)];
        if (y1 >= y0)
            std::memcpy(&vorher_->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y0)],
                        &spalte[static_cast<std::size_t>(y0)], static_cast<std::size_t>(y1 - y0 + 1));
        // The frame columns are black on every row, set or not.
        const bool rand = x == 0 || x == Breite - 1;
        std::int64_t erste = -1, letzte = -1;
        for (std::int64_t y = y0; y <= y1; ++y) {
            const std::uint8_t v = rand || spalte[static_cast<std::size_t>(y)];
            std::uint8_t& z = t[static_cast<std::size_t>(y) * zeilenlaenge + static_cast<std::size_t>(x)];
            if (z == v) continue;
            z = v;
            if (erste < 0) erste = y;
            letzte = y;
        }
        if (erste >= 0) anders = anders.mit({x, erste, x, letzte});
    }
    if (!anders.leer()) teile_[teileAnzahl_++] = anders;
    return anders;
}

Bereich Bildrechnung::uebernimmAlleVergleichend(const Matrix& m, const Bereich& belegbar) noexcept {
    // The whole board (a wipe, a full redraw), where mostly a few shapes moved, if at all.
    if (!vorherGueltig_) {
        transponiereAlle(m, neueZeilen_.data());
        const Bereich anders = vergleicheZeilen(0, spalten - 1, 0, zeilen - 1);
        std::swap(zeilen_, neueZeilen_);
        *vorher_ = m;
        vorherGueltig_ = true;
        belegt_ = Bereich::brett();
        return anders;
    }
    // Only where either may hold set cells, the frame columns aside (black whatever they hold):
    // elsewhere both are clear. There the columns, and in them the rows, that differ from the
    // cells taken before.
    const Bereich suche = aufsBrett(belegbar).mit(belegt_);
    const auto sx0 = static_cast<std::size_t>(std::max<std::int64_t>(suche.x0, 1));
    const auto sx1 = static_cast<std::size_t>(std::min<std::int64_t>(suche.x1, Breite - 2));
    const auto sy0 = static_cast<std::size_t>(suche.y0), sy1 = static_cast<std::size_t>(suche.y1);
    if (suche.leer() || sx0 > sx1) {
        belegt_ = {};
        return {};
    }
    // The new cells' own box there is the one of the cells held after (outside it all is clear).
    std::size_t x0 = spalten, x1 = 0, y0 = zeilen, y1 = 0;
    Bereich belegt;
    for (std::size_t x = sx0; x <= sx1; ++x) {
        const Spaltenblick s = blicke(m.Punkte[x].data() + sy0, vorher_->Punkte[x].data() + sy0, sy1 - sy0 + 1);
        const auto sx = static_cast<std::int64_t>(x), oben = static_cast<std::int64_t>(sy0);
        if (s.ersteGesetzt >= 0) belegt = belegt.mit({sx, oben + s.ersteGesetzt, sx, oben + s.letzteGesetzt});
        if (s.ersteAnders < 0) continue;
        x0 = std::min(x0, x);
        x1 = x;
        y0 = std::min(y0, sy0 + static_cast<std::size_t>(s.ersteAnders));
        y1 = std::max(y1, sy0 + static_cast<std::size_t>(s.letzteAnders));
    }
    belegt_ = belegt;
    if (x0 > x1) return {};
    // The box transposed in whole blocks where they fit, the frame columns set; then compared as
    // the whole board would be, and the box's new cells kept.
    constexpr std::size_t volleZeilen = zeilen - zeilen % 16;
    std::uint8_t* t = neueZeilen_.data();
    const std::size_t bx0 = x0 - x0 % 16, bx1 = x1 - x1 % 16 + 16; // spalten is a multiple of 16
    for (std::size_t by = y0 - y0 % 16; by <= y1 && by < volleZeilen; by += 16)
        for (std::size_t bx = bx0; bx < bx1; bx += 16) transponiere16(m, bx, by, t);
    for (std::size_t y = std::max(y0, volleZeilen); y <= y1; ++y)
        for (std::size_t x = bx0; x < bx1; ++x) t[y * zeilenlaenge + x] = m.Punkte[x][y];
    for (std::size_t y = y0; y <= y1; ++y) {
        if (bx0 == 0) t[y * zeilenlaenge] = 1;
        if (bx1 == spalten) t[y * zeilenlaenge + spalten - 1] = 1;
    }
    const Bereich anders = vergleicheZeilen(x0, x1, y0, y1);
    for (std::size_t y = y0; y <= y1; ++y)
        std::memcpy(zeilen_.data() + y * zeilenlaenge + x0, t + y * zeilenlaenge + x0, x1 - x0 + 1);
    for (std::size_t x = x0; x <= x1; ++x) std::memcpy(&vorher_->Punkte[x][y0], &m.Punkte[x][y0], y1 - y0 + 1);
    return anders;
}

Bereich Bildrechnung::vergleicheZeilen(std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) noexcept {
    // Row by row: the runs of changed cells, joined over short gaps; a row with the same runs as
    // the row above lengthens its rectangles. (The rows and columns outside the ones given hold
    // no change.)
    constexpr std::size_t luecke = 8;
    Bereich anders;
    std::array<Bereich, hoechstensTeile> offen{};
    std::size_t offenAnzahl = 0;
    std::array<Bereich, hoechstensTeile> laeufe{}; // the row's runs, the first laeufeAnzahl of them
    bool zuViele = false;
    const auto schliesse = [&] {
        for (std::size_t i = 0; i < offenAnzahl && !zuViele; ++i) {
            if (teileAnzahl_ == hoechstensTeile)
                zuViele = true;
            else
                teile_[teileAnzahl_++] = offen[i];
        }
        offenAnzahl = 0;
    };
    for (std::size_t y = y0; y <= y1; ++y) {
        const std::uint8_t* alt = zeilen_.data() + y * zeilenlaenge;
        const std::uint8_t* neu = neueZeilen_.data() + y * zeilenlaenge;
        const auto zeile = static_cast<std::int64_t>(y);
        std::size_t laeufeAnzahl = 0;
        if (std::memcmp(alt + x0, neu + x0, x1 - x0 + 1) != 0) {
            std::int64_t erste = -1, letzte = -1; // the row's first and last changed cell
            for (std::size_t x = x0; x <= x1; ++x) {
                if (alt[x] == neu[x]) continue;
                const auto sx = static_cast<std::int64_t>(x);
                if (laeufeAnzahl > 0 && x - static_cast<std::size_t>(laeufe[laeufeAnzahl - 1].x1) <= luecke)
                    laeufe[laeufeAnzahl - 1].x1 = sx;
                else if (laeufeAnzahl < hoechstensTeile)
                    laeufe[laeufeAnzahl++] = {sx, zeile, sx, zeile};
                else
                    zuViele = true;
                if (erste < 0) erste = sx;
                letzte = sx;
            }
            anders = anders.mit({erste, zeile, letzte, zeile});
        }
        if (zuViele) continue;
        const bool gleich = std::equal(laeufe.begin(), laeufe.begin() + static_cast<std::ptrdiff_t>(laeufeAnzahl),
                                       offen.begin(), offen.begin() + static_cast<std::ptrdiff_t>(offenAnzahl),
                                       [](const Bereich& l, const Bereich& o) { return l.x0 == o.x0 && l.x1 == o.x1; });
        if (gleich) {
            for (std::size_t i = 0; i < offenAnzahl; ++i) offen[i].y1 = zeile;
        } else {
            schliesse();
            std::copy_n(laeufe.begin(), laeufeAnzahl, offen.begin());
            offenAnzahl = laeufeAnzahl;
        }
    }
    schliesse();
    if (zuViele) {
        teileAnzahl_ = 0;
        if (!anders.leer()) teile_[teileAnzahl_++] = anders;
    }
    return anders;
}

Bildrechnung::Pixel Bildrechnung::pixelVon(const Bereich& zellen, int breite, int hoehe) const noexcept {
    Pixel p;
    if (zellen.leer() || breite <= 0 || hoehe <= 0) return p;
    // The cell of a pixel grows with the pixel: the first pixel at or past a cell, by halving.
    const auto erstes = [this](int n, std::int64_t zelle) {
        int lo = 0, hi = n; // the answer lies in [lo, hi]; n: none
        while (lo < hi) {
            const int mitte = lo + (hi - lo) / 2;
            if (zelleBei(static_cast<float>(mitte), zoom_) >= zelle)
                hi = mitte;
            else
                lo = mitte + 1;
        }
        return lo;
    };
    p.x0 = erstes(breite, zellen.x0);
    p.x1 = erstes(breite, ganz::plusWrap(std::min<std::int64_t>(zellen.x1, Breite), 1)) - 1;
    p.y0 = erstes(hoehe, zellen.y0);
    p.y1 = erstes(hoehe, ganz::plusWrap(std::min<std::int64_t>(zellen.y1, Hoehe), 1)) - 1;
    return p;
}

void Bildrechnung::planeSpalten(int breite) {
    stuecke_.clear();
    const auto ub = static_cast<std::uint32_t>(breite);
    for (std::uint32_t xx = 0; xx < ub; ++xx) {
        const std::int64_t x = zelleBei(static_cast<float>(xx), zoom_);
        const std::int32_t zelle = x >= 0 && x < Breite ? static_cast<std::int32_t>(x) : jenseits;
        if (!stuecke_.empty()) {
            Stueck& s = stuecke_.back();
            const bool gleich = s.art != Stueck::Art::Folge && zelle == s.zelle;
            // (A Folge is at most 400 long, so the sum stays small.)
            const bool weiter = (s.art == Stueck::Art::Folge || s.laenge == 1) && zelle != jenseits &&
                                s.zelle != jenseits && zelle == s.zelle + static_cast<std::int32_t>(s.laenge);
            if (gleich) {
                ++s.laenge;
                continue;
            }
            if (weiter) {
                s.art = Stueck::Art::Folge;
                ++s.laenge;
                continue;
            }
        }
        stuecke_.push_back({Stueck::Art::Lauf, zelle, 1});
    }
    // A run of up to 4 pixels with 4 pixels of the row left from its start is written with one
    // 4-pixel store; the pieces after it overwrite the excess.
    std::uint32_t xx = 0;
    for (Stueck& s : stuecke_) {
        if (s.art == Stueck::Art::Lauf && s.laenge <= 4 && ub - xx >= 4) s.art = Stueck::Art::KurzerLauf;
        xx += s.laenge;
    }
    planeBloecke(ub);
    planBreite_ = breite;
    spaltenZoom_ = std::bit_cast<std::uint32_t>(zoom_);
}

void Bildrechnung::planeBloecke([[maybe_unused]] std::uint32_t breite) {
    bloecke_.clear();
    bloeckeBis_ = 0;
#if WIRKPULT_SSSE3
    // Worth it where the pieces are shorter than 8 pixels on average.
    if (!hatSsse3() || stuecke_.size() * 8 <= breite) return;
    // The pixels that show the board; each block's cells must lie within 16 of its first one
    // (so at a zoom of 1 or more), else the pieces stay.
    std::uint32_t bis = 0;
    while (bis < breite) {
        const std::int64_t x = zelleBei(static_cast<float>(bis), zoom_);
        if (x < 0 || x >= Breite) break;
        ++bis;
    }
    if (bis < 16) return;
    for (std::uint32_t start = 0; start < bis; start += 16) {
        const std::uint32_t s = std::min(start, bis - 16);
        Block b{static_cast<std::int32_t>(zelleBei(static_cast<float>(s), zoom_)), s, {}};
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::int64_t x = zelleBei(static_cast<float>(s + i), zoom_);
            if (x < b.zelle || x >= b.zelle + 16) {
                bloecke_.clear();
                return;
            }
            b.wahl[i] = static_cast<std::uint8_t>(x - b.zelle);
        }
        bloecke_.push_back(b);
    }
    bloeckeBis_ = bis;
#endif
}

void Bildrechnung::planeZeilen(int hoehe) {
    zeilenquelle_.resize(static_cast<std::size_t>(hoehe));
    for (std::size_t yy = 0; yy < zeilenquelle_.size(); ++yy) {
        const std::int64_t y = zelleBei(static_cast<float>(yy), zoom_);
        if (y == 0 || y == Hoehe - 1)
            zeilenquelle_[yy] = schwarzeZeile; // a frame row runs across the whole raster
        else if (y > 0 && y < Hoehe)
            zeilenquelle_[yy] = static_cast<std::int32_t>(y);
        else
            zeilenquelle_[yy] = ausserhalb;
    }
    planHoehe_ = hoehe;
    zeilenZoom_ = std::bit_cast<std::uint32_t>(zoom_);
}

void Bildrechnung::fuelle(std::uint32_t* bild, std::size_t zeilenabstand, int breite, int hoehe, std::uint32_t schwarz,
                          std::uint32_t weiss) {
    fuelle(bild, zeilenabstand, breite, hoehe, schwarz, weiss, Pixel{0, 0, breite - 1, hoehe - 1});
}

void Bildrechnung::fuelle(std::uint32_t* bild, std::size_t zeilenabstand, int breite, int hoehe, std::uint32_t schwarz,
                          std::uint32_t weiss, Pixel teil) {
    if (breite <= 0 || hoehe <= 0) return;
    teil.x0 = std::max(teil.x0, 0);
    teil.y0 = std::max(teil.y0, 0);
    teil.x1 = std::min(teil.x1, breite - 1);
    teil.y1 = std::min(teil.y1, hoehe - 1);
    if (teil.leer()) return;
    const std::uint32_t zoomBits = std::bit_cast<std::uint32_t>(zoom_);
    if (breite != planBreite_ || zoomBits != spaltenZoom_) planeSpalten(breite);
    if (hoehe != planHoehe_ || zoomBits != zeilenZoom_) planeZeilen(hoehe);

    const std::uint32_t d = schwarz ^ weiss;
    alignas(16) const std::array<std::uint32_t, 4> vier[2] = {{weiss, weiss, weiss, weiss},
                                                              {schwarz, schwarz, schwarz, schwarz}};
    const auto von = static_cast<std::uint32_t>(teil.x0), bis = static_cast<std::uint32_t>(teil.x1) + 1;
    const std::size_t b = bis - von;
    const bool ganzeZeile = von == 0 && bis == static_cast<std::uint32_t>(breite);
    // The first piece that reaches the columns asked for, the same on every row.
    std::size_t erstes = 0;
    std::uint32_t erstesXX = 0;
    while (erstes < stuecke_.size() && erstesXX + stuecke_[erstes].laenge <= von) erstesXX += stuecke_[erstes++].laenge;
    std::int32_t vorige = schwarzeZeile - 1; // no row yet
    for (auto yy = static_cast<std::size_t>(teil.y0); yy <= static_cast<std::size_t>(teil.y1); ++yy) {
        std::uint32_t* zeile = bild + yy * zeilenabstand;
        const std::int32_t quelle = zeilenquelle_[yy];
        if (quelle == vorige) {
            std::memcpy(zeile + von, zeile + von - zeilenabstand, b * sizeof(std::uint32_t));
            continue;
        }
        vorige = quelle;
        if (quelle == schwarzeZeile) {
            std::fill_n(zeile + von, b, schwarz);
            continue;
        }
        const std::uint8_t* zelle = zeilen_.data() + static_cast<std::size_t>(quelle) * zeilenlaenge;
#if WIRKPULT_SSSE3
        if (ganzeZeile && !bloecke_.empty()) {
            bloecke(zelle, zeile, bloecke_.data(), bloecke_.size(), schwarz, weiss);
            std::fill_n(zeile + bloeckeBis_, static_cast<std::size_t>(bis - bloeckeBis_), weiss);
            continue;
        }
#endif
        if (ganzeZeile) {
            // Every piece whole, one after the other: nothing to cut, the common case.
            std::uint32_t* z = zeile;
            for (const Stueck& s : stuecke_) {
                if (s.art == Stueck::Art::KurzerLauf) [[likely]] {
                    // Four pixels of the cell's colour, picked by the cell (0 or 1) without a
                    // branch; the store runs past the piece, into what the next pieces write.
                    std::memcpy(z, vier[zelle[s.zelle]].data(), sizeof(vier[0]));
                    z += s.laenge;
                    continue;
                }
                // Without a branch on the cell: its colour as weiss ^ (0 or all ones & d).
                const std::uint32_t farbe = weiss ^ ((0u - zelle[s.zelle]) & d);
                if (s.art == Stueck::Art::Folge) {
                    folge(zelle + s.zelle, z, s.laenge, schwarz, weiss);
                } else {
                    std::fill_n(z, s.laenge, farbe);
                }
                z += s.laenge;
            }
            continue;
        }
        std::uint32_t xx = erstesXX; // the first pixel of the piece
        for (const Stueck& s : std::span(stuecke_).subspan(erstes)) {
            const std::uint32_t ende = xx + s.laenge;
            if (xx >= bis) break;
            // The part of the piece within the columns asked for; a whole row takes every piece whole.
            const std::uint32_t a = std::max(xx, von), e = std::min(ende, bis);
            std::uint32_t* z = zeile + a;
            // Without a branch on the cell: its colour as weiss ^ (0 or all ones & d).
            const std::uint32_t farbe = weiss ^ ((0u - zelle[s.zelle]) & d);
            switch (s.art) {
            case Stueck::Art::Folge: folge(zelle + s.zelle + (a - xx), z, e - a, schwarz, weiss); break;
            case Stueck::Art::KurzerLauf:
                // Its 4-pixel store runs past the piece, into what the next pieces write; not so
                // at the right end of a part of a row, where the pixels after it must stay.
                if (ganzeZeile) {
#if WIRKPULT_SSE2
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(z), _mm_set1_epi32(static_cast<int>(farbe)));
#else
                    std::fill_n(z, 4, farbe);
#endif
                    break;
                }
                [[fallthrough]];
            case Stueck::Art::Lauf: std::fill_n(z, e - a, farbe); break;
            }
            xx = ende;
        }
    }
}

} // namespace wirkpult
