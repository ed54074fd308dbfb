#include "StandardDeviationWinningTradeResultAccumulator.h"

#include <algorithm>
#include <cmath>

namespace qv::sim {

const ResultAccumulatorClass& StandardDeviationWinningTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StandardDeviationWinningTradeResultAccumulator"), QStringLiteral("% Standard Dev. Win"),
                                            sharedFormatter(), &make);
    return cls;
}

void StandardDeviationWinningTradeResultAccumulator::simulationWillBegin(const Notification& notification)
{
    PerformanceResultAccumulator::simulationWillBegin(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
    numberOfWinningTrades_ = 0;
    totalPercentage_ = totalSquaredPercentage_ = 0.0;
    valueAtStartOfCombination_ = 0.0f;
}

void StandardDeviationWinningTradeResultAccumulator::positionDidOpenWithAccountValue(float value)
{
    valueAtStartOfCombination_ = value;
}

void StandardDeviationWinningTradeResultAccumulator::winningPositionDidCloseWithAccountValue(float value)
{
    const double percentage = gainPercentage(valueAtStartOfCombination_, value);
    ++numberOfWinningTrades_;
    totalPercentage_ += percentage;
    totalSquaredPercentage_ += percentage * percentage;
    const double n = numberOfWinningTrades_;
    // Rounding can leave the difference a hair below zero for equal percentages.
    const double variance = std::max((totalSquaredPercentage_ - totalPercentage_ * totalPercentage_ / n) / n, 0.0);
    setLatestFloat(static_cast<float>(std::sqrt(variance)));
}

}  // namespace qv::sim
