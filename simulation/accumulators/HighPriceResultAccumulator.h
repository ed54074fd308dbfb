/*
 * Selects the high member at compile time, so the shared price template needs no code of its own
 * here.
 */
#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The simulated day's high price.
class HighPriceResultAccumulator final : public ResultAccumulatorOf<HighPriceResultAccumulator, PriceResultAccumulator<&marketdata::PriceDataEntry::high>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
