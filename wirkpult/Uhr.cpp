// placeholder, replaced by the stopwatch work
#include "Uhr.hpp"
#include <thread>
namespace wirkpult {
std::int64_t dauerNs(const Zeitpunkt&, const Zeitpunkt&) noexcept { return 0; }
namespace {
struct SystemUhr : UhrInterface {
    Zeitpunkt Jetzt() override { return {}; }
    void Schlafe(std::chrono::nanoseconds d) override { std::this_thread::sleep_for(d); }
};
}
std::shared_ptr<UhrInterface> systemUhr() { static auto u = std::make_shared<SystemUhr>(); return u; }
}
