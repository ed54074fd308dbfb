#pragma once

#include "DailyResultAccumulators.h"

namespace qv::sim {

// The largest rise of the account value over a run of rising closes, in per cent.
class ContinuousGainResultAccumulator final : public ResultAccumulatorOf<ContinuousGainResultAccumulator, ContinuousChangeResultAccumulator<false>> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();
};

}  // namespace qv::sim
