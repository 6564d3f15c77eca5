// placeholder, replaced by the stopwatch / user operations work
#include "Wirkpult.hpp"
namespace wirkpult {
void Wirkpult::WillTasteninfo(std::shared_ptr<TastaturInterface> o) { Mal->WillTasteninfo(std::move(o)); }
std::int64_t Wirkpult::Zufall(std::int64_t start, std::int64_t) { return start; }
void Wirkpult::Abwischen() { Mal->Abwischen(); }
void Wirkpult::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) { Mal->NeuesRechteck(x, y, b, h); }
void Wirkpult::NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r) { Mal->NeuerKreis(x, y, r); }
void Wirkpult::NeuerText(std::int64_t x, std::int64_t y, std::string t) { Mal->NeuerText(x, y, std::move(t)); }
void Wirkpult::StarteUhr() {}
std::int64_t Wirkpult::StoppeUhr() { return 0; }
std::string Wirkpult::String() const { return "String WP "; }
void Wirkpult::zoomAendern(const std::string&) {}
void Wirkpult::uhrLaeuft(std::uint64_t) {}
void SaeeZufall(std::uint64_t) {}
float zufallsBruch() { return 0.0f; }
}
