// The figures the benchmarks and the window measurement report of a series of timings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace statistik {

// The value at share p (0 to 1) of the sorted series, to the nearest place; p = 1 is the largest.
inline double perzentil(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The middle value; the mean of the two middle ones for an even count.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace statistik
