/*
 * Records the account's cash, first the starting balance and then the balance at each day's end.
 * Both handlers set the value before they ask for it to be stored.
 */
#include "BalanceResultAccumulator.h"

#include "foundation/Exception.h"

namespace qv::sim {

const ResultAccumulatorClass& BalanceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("BalanceResultAccumulator"), QStringLiteral("Balance"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void BalanceResultAccumulator::simulationWillBegin(const Notification& notification)
{
    setLatestFloat(startingBalance(notification));
    storeLatestResultIfNecessary();
}

void BalanceResultAccumulator::dayDidEnd(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // The account is dereferenced next, so a notification lacking its object, user info or account
    // is raised as an inconsistency here.
    if (!notification.object || !info || !info->account) raiseInternalInconsistency(MissingUserInfoText);
    setLatestFloat(info->account->balance());
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
