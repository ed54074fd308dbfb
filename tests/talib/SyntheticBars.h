// A deterministic random walk with the shape of daily prices, for tests and benchmarks of the TA
// functions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quorvane::talib::test {

struct Bars {
    std::vector<double> open, high, low, close, volume;
};

inline Bars randomWalk(int n, std::uint64_t seed)
{
    Bars b;
    std::uint64_t state = seed;
    auto uniform = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    double close = 50.0;
    for (int i = 0; i < n; ++i) {
        const double open = close * (1.0 + (uniform() - 0.5) * 0.01);
        close *= 1.0 + (uniform() - 0.5) * 0.04;
        b.open.push_back(open);
        b.close.push_back(close);
        b.high.push_back(std::max(open, close) * (1.0 + uniform() * 0.01));
        b.low.push_back(std::min(open, close) * (1.0 - uniform() * 0.01));
        b.volume.push_back(std::floor(50000.0 + uniform() * 1e7));
    }
    return b;
}

} // namespace quorvane::talib::test
