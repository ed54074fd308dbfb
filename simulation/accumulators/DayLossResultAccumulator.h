#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The largest fall of the account value from one close to the next, in per cent.
class DayLossResultAccumulator final : public ResultAccumulatorOf<DayLossResultAccumulator, DayChangeResultAccumulator<true>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
