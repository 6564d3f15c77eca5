// placeholder, replaced by the shapes work
#include "Kreis.hpp"
namespace wirkpult {
bool Kreis::IstEnthalten(std::int64_t, std::int64_t) const { return false; }
void Kreis::Zeichnen(Matrix&) const {}
void Kreis::setSymetricPixelCirle(std::int64_t, std::int64_t, std::int64_t, std::int64_t, Matrix&) noexcept {}
std::string Kreis::String() const { return "Kreis: "; }
std::shared_ptr<Kreis> NewKreis(std::int64_t x, std::int64_t y, std::int64_t r) { return std::make_shared<Kreis>(x, y, r); }
}
