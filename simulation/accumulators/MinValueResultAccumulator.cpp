/*
 * Keeps the account's lowest value as a running minimum, held in the latest result itself.
 */
#include "MinValueResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& MinValueResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("MinValueResultAccumulator"), QStringLiteral("Min. value"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void MinValueResultAccumulator::simulationWillBegin(const Notification& notification)
{
    // The starting balance is the first minimum; a start of 0 would hide each positive close.
    setLatestFloat(startingBalance(notification));
    storeLatestResultIfNecessary();
}

void MinValueResultAccumulator::dayDidEnd(const Notification& notification)
{
    const float value = dayData(notification, false).accountValueAtClose();
    // From a start of 100, closes of 90 and 95 leave 90.
    if (value < latestFloat()) setLatestFloat(value);
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
