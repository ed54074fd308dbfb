#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The largest fall of the account value over a run of falling closes, in per cent.
class ContinuousLossResultAccumulator final : public ResultAccumulatorOf<ContinuousLossResultAccumulator, ContinuousChangeResultAccumulator<true>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
