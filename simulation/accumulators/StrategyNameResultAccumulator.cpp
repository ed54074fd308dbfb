#include "StrategyNameResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& StrategyNameResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StrategyNameResultAccumulator"), QStringLiteral("Strategy"),
                                            nullptr, &make);
    return cls;
}

void StrategyNameResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
}

void StrategyNameResultAccumulator::simulationWillBegin(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    setLatestResult(info && info->strategy ? QVariant(info->strategy->name()) : nullMarker());
    storeLatestResultIfNecessary();
}

void StrategyNameResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
