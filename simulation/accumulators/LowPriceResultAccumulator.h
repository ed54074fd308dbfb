/*
 * Binds the shared price template to the low member, which it reads from the entry at the day's
 * index.
 */
#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The simulated day's low price.
class LowPriceResultAccumulator final : public ResultAccumulatorOf<LowPriceResultAccumulator, PriceResultAccumulator<&marketdata::PriceDataEntry::low>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
