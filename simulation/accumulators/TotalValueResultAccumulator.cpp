/*
 * Follows the account's value through a run: the starting balance is set first, then the value at
 * the close replaces it at each day's end, and storing is requested right after each change.
 */
#include "TotalValueResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& TotalValueResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("TotalValueResultAccumulator"), QStringLiteral("Total value"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void TotalValueResultAccumulator::simulationWillBegin(const Notification& notification)
{
    setLatestFloat(startingBalance(notification));
    storeLatestResultIfNecessary();
}

void TotalValueResultAccumulator::dayDidEnd(const Notification& notification)
{
    setLatestFloat(dayData(notification, false).accountValueAtClose());
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
