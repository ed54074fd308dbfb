/*
 * Builds made-up daily bars, each opening one random step from the previous close and closing one
 * step from its own open, on consecutive calendar days, weekends included.
 */
#include "RandomWalk.h"

#include "foundation/CalendarDate.h"

#include <algorithm>
#include <random>

namespace qv::bench {

marketdata::PriceDataSet randomWalk(int days, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> step(0.0f, 0.5f);
    std::uniform_int_distribution<uint32_t> volume(100000, 5000000);
    marketdata::PriceDataSet set;
    const QDate first(2000, 1, 3);
    float close = 50.0f;
    for (int d = 0; d < days; ++d) {
        // The order of draws fixes the series for a seed: open, close, then volume.
        const float open = close + step(rng);
        close = std::max(1.0f, open + step(rng));
        set.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(d)), open,
                                                    std::max(open, close) + 0.25f,
                                                    std::min(open, close) - 0.25f, close, volume(rng)));
    }
    return set;
}

}  // namespace qv::bench
