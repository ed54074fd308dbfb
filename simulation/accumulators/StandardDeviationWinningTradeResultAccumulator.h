#pragma once

#include "PerformanceResultAccumulator.h"

namespace qv::sim {

// The population standard deviation of the gains of the winning positions, in per cent.
class StandardDeviationWinningTradeResultAccumulator final : public ResultAccumulatorOf<StandardDeviationWinningTradeResultAccumulator, PerformanceResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void positionDidOpenWithAccountValue(float value) override;
    void winningPositionDidCloseWithAccountValue(float value) override;

private:
    uint32_t numberOfWinningTrades_ = 0;
    double totalPercentage_ = 0.0;
    double totalSquaredPercentage_ = 0.0;
    float valueAtStartOfCombination_ = 0.0f;  // the account value when the open position opened
};

}  // namespace qv::sim
