// What the test bench's tests share: a listener made of a function, and a fixture that
// catches the library's messages to learners (Meldung.hpp) for the test's length.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "wirkpult/Hoerer.hpp"
#include "wirkpult/Meldung.hpp"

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

// The messages may come from any thread. SetUp again forgets those caught and lets every
// kind be told once more.
class PruefstandMeldungen : public testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard l(m_);
            zeilen_.clear();
        }
        wirkpult::leiteMeldungenUm([this](const std::string& zeile) {
            std::lock_guard l(m_);
            zeilen_.push_back(zeile);
        });
    }
    void TearDown() override { wirkpult::leiteMeldungenUm(nullptr); }
    // The messages that hold teil, in order.
    std::vector<std::string> mit(const std::string& teil) {
        std::lock_guard l(m_);
        std::vector<std::string> n;
        for (const std::string& z : zeilen_)
            if (z.find(teil) != std::string::npos) n.push_back(z);
        return n;
    }

private:
    std::mutex m_;
    std::vector<std::string> zeilen_;
};
