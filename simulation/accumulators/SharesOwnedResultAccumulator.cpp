/*
 * Records the holding at the start and after each day, reading it from the account in the
 * notification instead of adding up trades.
 */
#include "SharesOwnedResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& SharesOwnedResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("SharesOwnedResultAccumulator"), QStringLiteral("Shares Owned"),
                                            ResultFormatter::make(ResultFormatter::Kind::Integer), &make);
    return cls;
}

void SharesOwnedResultAccumulator::simulationWillBegin(const Notification&)
{
    // The unsigned literal gives the starting value the same variant type as sharesHeld() returns
    // later.
    setLatestResult(0u);
    storeLatestResultIfNecessary();
}

void SharesOwnedResultAccumulator::dayDidEnd(const Notification& notification)
{
    setLatestResult(sharesHeld(notification));
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
