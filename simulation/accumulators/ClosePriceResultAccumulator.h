/*
 * Passes the close member as a template argument, so the shared price template reads that field
 * from each day's entry.
 */
#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The simulated day's close price.
class ClosePriceResultAccumulator final : public ResultAccumulatorOf<ClosePriceResultAccumulator, PriceResultAccumulator<&marketdata::PriceDataEntry::close>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
