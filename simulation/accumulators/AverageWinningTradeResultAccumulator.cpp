#include "AverageWinningTradeResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& AverageWinningTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("AverageWinningTradeResultAccumulator"), QStringLiteral("% Avg. Win"),
                                            sharedFormatter(), &make);
    return cls;
}

void AverageWinningTradeResultAccumulator::simulationWillBegin(const Notification& notification)
{
    PerformanceResultAccumulator::simulationWillBegin(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
    numberOfWinningTrades_ = 0;
    totalPercentage_ = 0.0;
    valueAtStartOfCombination_ = 0.0f;
}

void AverageWinningTradeResultAccumulator::positionDidOpenWithAccountValue(float value)
{
    valueAtStartOfCombination_ = value;
}

void AverageWinningTradeResultAccumulator::winningPositionDidCloseWithAccountValue(float value)
{
    ++numberOfWinningTrades_;
    totalPercentage_ += gainPercentage(valueAtStartOfCombination_, value);
    setLatestFloat(static_cast<float>(totalPercentage_ / numberOfWinningTrades_));
}

}  // namespace qv::sim
