#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The largest rise of the account value from one close to the next, in per cent.
class DayGainResultAccumulator final : public ResultAccumulatorOf<DayGainResultAccumulator, DayChangeResultAccumulator<false>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
