#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The date of the last entry of the run's price data set, whatever days the strategy skips.
class FinishDateResultAccumulator final : public ResultAccumulatorOf<FinishDateResultAccumulator, FixedResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

protected:
    QVariant startingValue(const Notification& notification) const override;
};

}  // namespace qv::sim
