#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The mean gain of the winning positions, in per cent of their opening values.
class AverageWinningTradeResultAccumulator final : public ResultAccumulatorOf<AverageWinningTradeResultAccumulator, PerformanceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void positionDidOpenWithAccountValue(float value) override;
    void winningPositionDidCloseWithAccountValue(float value) override;

private:
    uint32_t numberOfWinningTrades_ = 0;
    double totalPercentage_ = 0.0;
    float valueAtStartOfCombination_ = 0.0f;  // the account value when the open position opened
};

}  // namespace qv::sim
