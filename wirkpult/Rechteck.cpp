// placeholder, replaced by the shapes work
#include "Rechteck.hpp"
namespace wirkpult {
bool Rechteck::IstEnthalten(std::int64_t, std::int64_t) const { return false; }
void Rechteck::Zeichnen(Matrix&) const {}
std::string Rechteck::String() const { return "Rechteck: "; }
std::shared_ptr<Rechteck> NewRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) { return std::make_shared<Rechteck>(x, y, b, h); }
}
