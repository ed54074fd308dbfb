#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The shares held in the run's stock at the end of the simulated day.
class SharesOwnedResultAccumulator final : public ResultAccumulatorOf<SharesOwnedResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
