#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The largest fall of the account value over a run of falling closes, in per cent of the value
// the run started from. A close without change ends a run.
class ContinuousLossResultAccumulator final : public ResultAccumulatorOf<ContinuousLossResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;

private:
    float valueAtStartOfLoss_ = 0.0f;  // where the current run of falling closes started
    float latestTotalValue_ = 0.0f;    // the account value at the previous close
};

}  // namespace qv::sim
