// What the test bench's tests share: a listener made of a function, and a fixture that
// catches the library's messages to learners (Meldung.hpp) for the test's length.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wirkpult/Hoerer.hpp"

#include "Mitschrift.hpp"

namespace bankhilfe {

// A listener that does what a function says; the calls come on the event thread.
struct Hoerer : wirkpult::TastaturInterface {
    std::function<void(const std::string&)> f;
    explicit Hoerer(std::function<void(const std::string&)> g) : f(std::move(g)) {}
    void TasteGedrueckt(const std::string& name) override { f(name); }
};

inline std::shared_ptr<Hoerer> hoerer(std::function<void(const std::string&)> f) {
    return std::make_shared<Hoerer>(std::move(f));
}

} // namespace bankhilfe

// The messages may come from any thread. Each test catches its own, and every kind is told
// once more in it.
class PruefstandMeldungen : public testing::Test {
protected:
    void SetUp() override { meldungen_.emplace(); }
    void TearDown() override { meldungen_.reset(); }
    // The messages that hold teil, in order.
    std::vector<std::string> mit(const std::string& teil) { return mitschrift::mit(meldungen_->zeilen(), teil); }

private:
    std::optional<mitschrift::Meldungen> meldungen_;
};
