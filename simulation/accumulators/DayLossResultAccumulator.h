#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The largest fall of the account value from one close to the next, in per cent of the
// earlier close; 0 when there is none. A close worth less than FLOAT_PRECISION is no base.
class DayLossResultAccumulator final : public ResultAccumulatorOf<DayLossResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;

private:
    float latestTotalValue_ = 0.0f;  // the account value at the previous close
};

}  // namespace qv::sim
