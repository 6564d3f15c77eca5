#include "Text.hpp"

#include <algorithm>

#include "Ganzzahl.hpp"

// Positions are taken exactly (128 bits): byte n stands at columns X + 7n to X + 7n + 5 and
// rows Y - 8 to Y - 1 whatever X, Y and the length, and what lies beyond the 64-bit range is
// off the board. Only the bytes whose columns can reach the board are looked at.

namespace wirkpult {

namespace {

using ganz::i128;

constexpr i128 spalten = Breite;
constexpr i128 zeilen = Hoehe;
constexpr i128 vorschub = 7; // six glyph columns and a blank one, for every byte
constexpr i128 glyphenSpalten = 6;
constexpr i128 glyphenZeilen = 8;

inline bool hatGlyphe(unsigned char b) noexcept { return b >= 32 && b <= 127; }

const Glyphe& glypheVon(unsigned char b) noexcept { return font[hatGlyphe(b) ? b - 32 : 0]; }

} // namespace

bool Text::IstEnthalten(std::int64_t x1, std::int64_t y1) const {
    i128 breite = 0;
    for (const char c : Text) breite += hatGlyphe(static_cast<unsigned char>(c)) ? vorschub : 2;
    return X <= x1 && x1 <= X + breite && Y <= y1 && y1 <= Y + glyphenZeilen;
}

void Text::Zeichnen(Matrix& m) const {
    const i128 oben = static_cast<i128>(Y) - glyphenZeilen;
    if (oben >= zeilen || oben + glyphenZeilen <= 0 || Text.empty()) return;
    // Bytes n with some column X + 7n + k (0 <= k < 6) on the board.
    const i128 links = X;
    const i128 letzte = static_cast<i128>(Text.size()) - 1;
    const i128 vorn = -(glyphenSpalten - 1) - links; // 7n >= vorn
    const i128 von = vorn <= 0 ? 0 : (vorn + vorschub - 1) / vorschub;
    if (spalten - 1 - links < 0) return;
    const i128 bis = std::min(letzte, (spalten - 1 - links) / vorschub);
    for (i128 n = von; n <= bis; ++n) {
        const Glyphe& g = glypheVon(static_cast<unsigned char>(Text[static_cast<std::size_t>(n)]));
        const i128 anfang = links + vorschub * n;
        for (int k = 0; k < glyphenSpalten; ++k) {
            const std::int64_t x = ganz::saettige(anfang + k);
            for (int i = 0; i < glyphenZeilen; ++i)
                if (g[static_cast<std::size_t>(k)] >> i & 1) m.setzePunkt(x, ganz::saettige(oben + i));
        }
    }
}

std::string Text::String() const { return "Text: " + std::to_string(X) + " " + std::to_string(Y) + " " + Text; }

std::shared_ptr<Text> NewText(std::int64_t x, std::int64_t y, std::string s) {
    auto t = std::make_shared<Text>();
    t->X = x;
    t->Y = y;
    t->Text = std::move(s);
    return t;
}

} // namespace wirkpult
