// placeholder, replaced by the zoom work
#include "Zoomregel.hpp"
namespace wirkpult {
std::optional<double> zoomWert(const std::string&, float) { return std::nullopt; }
bool zoomErlaubt(double i) { return i >= 0.1 && i < 30; }
std::string zoomText(float) { return "1.0"; }
}
