// What a step of the end-to-end kit reports: success, or failure with a description that the
// caller puts into its own failure message (a test's assertion, the measurement's abort).
#pragma once

#include <string>
#include <utility>

namespace e2e {

struct Ergebnis {
    bool gut = true;
    std::string warum; // on failure: what was expected and what came instead

    static Ergebnis erfolg() { return {}; }
    static Ergebnis fehler(std::string warum) { return {false, std::move(warum)}; }
    explicit operator bool() const { return gut; }
};

} // namespace e2e
