// placeholder, replaced by the shapes work
#include "Text.hpp"
namespace wirkpult {
const std::array<Glyphe, 96> font{};
bool Text::IstEnthalten(std::int64_t, std::int64_t) const { return false; }
void Text::Zeichnen(Matrix&) const {}
std::string Text::String() const { return "Text: "; }
std::shared_ptr<Text> NewText(std::int64_t x, std::int64_t y, std::string s) { auto t = std::make_shared<Text>(); t->X = x; t->Y = y; t->Text = std::move(s); return t; }
}
