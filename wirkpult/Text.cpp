#include "Text.hpp"

#include <algorithm>
#include <bit>

#include "Formauskunft.hpp"
#include "Ganzzahl.hpp"

// Positions are taken exactly (128 bits): byte n stands at columns X + 7n to X + 7n + 5 and
// rows Y - 8 to Y - 1 whatever X, Y and the length, and what lies beyond the 64-bit range is
// off the board. Only the bytes whose columns can reach the board are looked at.

namespace wirkpult {

namespace {

using ganz::i128;

constexpr i128 spalten = Breite;
constexpr i128 zeilen = Hoehe;
constexpr std::int64_t vorschub = 7; // six glyph columns and a blank one, for every byte
constexpr std::int64_t glyphenSpalten = 6;
constexpr std::int64_t glyphenZeilen = 8;

inline bool hatGlyphe(unsigned char b) noexcept { return b >= 32 && b <= 127; }

const Glyphe& glypheVon(unsigned char b) noexcept { return font[hatGlyphe(b) ? b - 32 : 0]; }

} // namespace

bool Text::IstEnthalten(std::int64_t x1, std::int64_t y1) const {
    i128 breite = 0;
    for (const char c : Text) breite += hatGlyphe(static_cast<unsigned char>(c)) ? vorschub : 2;
    return X <= x1 && x1 <= X + breite && Y <= y1 && y1 <= static_cast<i128>(Y) + glyphenZeilen;
}

void Text::Zeichnen(Matrix& m) const {
    const i128 oben = static_cast<i128>(Y) - glyphenZeilen;
    if (oben >= zeilen || oben + glyphenZeilen <= 0 || Text.empty()) return;
    // Bytes n with some column X + 7n + k (0 <= k < 6) on the board.
    const i128 links = X;
    if (spalten - 1 - links < 0) return;
    const i128 vorn = -(glyphenSpalten - 1) - links; // 7n >= vorn
    const i128 von = vorn <= 0 ? 0 : (vorn + vorschub - 1) / vorschub;
    const i128 bis = std::min(static_cast<i128>(Text.size()) - 1, (spalten - 1 - links) / vorschub);
    if (von > bis) return;
    // From here on every position lies within a few cells of the board.
    const auto zeile0 = static_cast<std::int64_t>(oben);
    auto spalte0 = static_cast<std::int64_t>(links + vorschub * von);
    for (auto n = static_cast<std::size_t>(von); n <= static_cast<std::size_t>(bis); ++n, spalte0 += vorschub) {
        const Glyphe& g = glypheVon(static_cast<unsigned char>(Text[n]));
        for (std::size_t k = 0; k < g.size(); ++k)
            for (unsigned bits = g[k]; bits != 0; bits &= bits - 1)
                m.setzePunkt(spalte0 + static_cast<std::int64_t>(k), zeile0 + std::countr_zero(bits));
    }
}

bool Text::eigenerRahmen(Bereich& rahmen) const {
    if (!nurSelbst(*this)) return false;
    if (Text.empty()) {
        rahmen = {};
        return true;
    }
    // Byte n stands in columns X + 7n to X + 7n + 5, rows Y - 8 to Y - 1.
    const i128 n = static_cast<i128>(Text.size());
    rahmen = aufsBrett(X, i128{Y} - glyphenZeilen, i128{X} + vorschub * n - 2, i128{Y} - 1);
    return true;
}

std::string Text::String() const { return beschrifte("Text: ", {X, Y}) + " " + Text; }

std::shared_ptr<Text> NewText(std::int64_t x, std::int64_t y, std::string s) {
    auto t = std::make_shared<Text>();
    t->X = x;
    t->Y = y;
    t->Text = std::move(s);
    return t;
}

} // namespace wirkpult
