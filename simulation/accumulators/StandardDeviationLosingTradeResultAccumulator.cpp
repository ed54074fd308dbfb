#include "StandardDeviationLosingTradeResultAccumulator.h"

#include <algorithm>
#include <cmath>

namespace qv::sim {

const ResultAccumulatorClass& StandardDeviationLosingTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StandardDeviationLosingTradeResultAccumulator"), QStringLiteral("% Standard Dev. Loss"),
                                            sharedFormatter(), &make);
    return cls;
}

void StandardDeviationLosingTradeResultAccumulator::simulationWillBegin(const Notification& notification)
{
    PerformanceResultAccumulator::simulationWillBegin(notification);
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
    numberOfLosingTrades_ = 0;
    totalPercentage_ = totalSquaredPercentage_ = 0.0;
    valueAtStartOfCombination_ = 0.0f;
}

void StandardDeviationLosingTradeResultAccumulator::positionDidOpenWithAccountValue(float value)
{
    valueAtStartOfCombination_ = value;
}

void StandardDeviationLosingTradeResultAccumulator::losingPositionDidCloseWithAccountValue(float value)
{
    const double percentage = lossPercentage(valueAtStartOfCombination_, value);
    ++numberOfLosingTrades_;
    totalPercentage_ += percentage;
    totalSquaredPercentage_ += percentage * percentage;
    const double n = numberOfLosingTrades_;
    // Rounding can leave the difference a hair below zero for equal percentages.
    const double variance = std::max((totalSquaredPercentage_ - totalPercentage_ * totalPercentage_ / n) / n, 0.0);
    setLatestFloat(static_cast<float>(std::sqrt(variance)));
}

}  // namespace qv::sim
