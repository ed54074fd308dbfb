/*
 * Compares the account's value at each close with the previous one and records the change in per
 * cent.
 */
#include "PercentValueChangeResultAccumulator.h"

#include "expressions/ExpressionConstants.h"

#include <cmath>

namespace qv::sim {

const ResultAccumulatorClass& PercentValueChangeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("PercentValueChangeResultAccumulator"), QStringLiteral("% Value Change"),
                                            ResultFormatter::make(ResultFormatter::Kind::ChangePercentage), &make);
    return cls;
}

void PercentValueChangeResultAccumulator::simulationWillBegin(const Notification& notification)
{
    setLatestResult(QStringLiteral(""));
    // Makes the starting balance the base of the first day, so no separate flag for a first value
    // is needed.
    latestValue_ = startingBalance(notification);
    storeLatestResultIfNecessary();
}

void PercentValueChangeResultAccumulator::dayDidEnd(const Notification& notification)
{
    const float value = dayData(notification).accountValueAtClose();
    // Too small a base gives empty text instead of a division; otherwise 2000 followed by 1900
    // gives -5.
    if (std::fabs(latestValue_) < expr::FLOAT_PRECISION) setLatestResult(QStringLiteral(""));
    else setLatestFloat((value - latestValue_) / latestValue_ * 100.0f);
    // Must follow the calculation, which still needs the previous value.
    latestValue_ = value;
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
