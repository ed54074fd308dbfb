/*
 * Binds the shared price template to the open member; before the first day that template supplies
 * the null marker.
 */
#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The simulated day's open price.
class OpenPriceResultAccumulator final : public ResultAccumulatorOf<OpenPriceResultAccumulator, PriceResultAccumulator<&marketdata::PriceDataEntry::open>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
