// Williams' %R takes each window's highest high and lowest low: over series full of ties, with
// every period and start, it must equal the definition computed the plain way.
#include <quorvane/talib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(WindowExtremes, WilliamsRMatchesItsDefinitionOverTies)
{
    std::mt19937_64 random(7);
    const int n = 400;
    std::vector<double> high(n), low(n), close(n);
    for (int i = 0; i < n; ++i) {
        // Prices on a coarse grid, so many windows hold their extreme more than once.
        low[i] = 10.0 + 0.5 * static_cast<double>(random() % 8);
        high[i] = low[i] + 0.5 * static_cast<double>(random() % 3);
        close[i] = i % 5 == 0 ? high[i] : low[i] + 0.5 * static_cast<double>(random() % 2) * (high[i] - low[i]);
    }
    const TA_FuncHandle *handle = nullptr;
    ASSERT_EQ(TA_GetFuncHandle("WILLR", &handle), TA_SUCCESS);
    for (int period : {2, 3, 5, 14, 31, 64}) {
        for (int start : {period - 1, period + 6, 200}) {
            TA_ParamHolder *h = nullptr;
            ASSERT_EQ(TA_ParamHolderAlloc(handle, &h), TA_SUCCESS);
            TA_SetInputParamPricePtr(h, 0, nullptr, high.data(), low.data(), close.data(), nullptr, nullptr);
            TA_SetOptInputParamInteger(h, 0, period);
            std::vector<double> out(n, -1.0);
            TA_SetOutputParamRealPtr(h, 0, out.data());
            int beg = -1, count = -1;
            ASSERT_EQ(TA_CallFunc(h, start, n - 1, &beg, &count), TA_SUCCESS);
            TA_ParamHolderFree(h);
            ASSERT_EQ(beg, start);
            ASSERT_EQ(count, n - start);
            for (int t = start; t < n; ++t) {
                const double hh = *std::max_element(high.begin() + t - period + 1, high.begin() + t + 1);
                const double ll = *std::min_element(low.begin() + t - period + 1, low.begin() + t + 1);
                const double expected = hh - ll != 0.0 ? -100.0 * (hh - close[t]) / (hh - ll) : 0.0;
                ASSERT_EQ(out[t - start], expected) << "period " << period << ", start " << start << ", bar " << t;
            }
        }
    }
}

}  // namespace
