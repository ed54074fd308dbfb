/*
 * Declares a text result that startingValue() reads out of the notification's user info, with
 * staticClass() giving the record that describes it.
 */
#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The name of the run's strategy.
class StrategyNameResultAccumulator final : public ResultAccumulatorOf<StrategyNameResultAccumulator, FixedResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

protected:
    QVariant startingValue(const Notification& notification) const override;
};

}  // namespace qv::sim
