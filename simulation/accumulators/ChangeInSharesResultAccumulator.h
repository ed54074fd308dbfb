#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The shares bought on the simulated day (negative when sold): the change of the shares held
// in the run's stock since the end of the previous day.
class ChangeInSharesResultAccumulator final : public ResultAccumulatorOf<ChangeInSharesResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;

private:
    int32_t sharesOwnedYesterday_ = 0;  // held at the end of the previous simulated day
};

}  // namespace qv::sim
