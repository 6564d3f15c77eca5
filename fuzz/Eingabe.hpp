// Reads a fuzz input from the front, byte by byte. Past its end every read gives zeros, so
// any input, the empty one included, is a complete case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace fuzz {

class Leser {
public:
    Leser(const std::uint8_t* daten, std::size_t groesse) : rest_(daten, groesse) {}

    bool leer() const { return rest_.empty(); }

    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const std::uint8_t b = rest_.front();
        rest_ = rest_.subspan(1);
        return b;
    }

    // n bytes (at most 8), little-endian.
    std::uint64_t bytes(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }

    std::int64_t ganz64() { return static_cast<std::int64_t>(bytes(8)); }

    // A small signed offset, -128 to 127.
    std::int64_t klein() { return static_cast<std::int8_t>(byte()); }

    float gleitzahl() {
        const auto bits = static_cast<std::uint32_t>(bytes(4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // An element of a table, chosen by the next byte.
    template <class T, std::size_t N>
    const T& aus(const T (&tabelle)[N]) {
        return tabelle[byte() % N];
    }

    // Everything not read yet.
    std::string rest() {
        std::string s(reinterpret_cast<const char*>(rest_.data()), rest_.size());
        rest_ = {};
        return s;
    }

private:
    std::span<const std::uint8_t> rest_;
};

} // namespace fuzz
