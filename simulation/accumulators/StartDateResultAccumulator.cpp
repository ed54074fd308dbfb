#include "StartDateResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& StartDateResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StartDateResultAccumulator"), QStringLiteral("Start date"),
                                            ResultFormatter::make(ResultFormatter::Kind::Date), &make);
    return cls;
}

void StartDateResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
}

void StartDateResultAccumulator::simulationWillBegin(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    setLatestResult(info && info->priceDataSet ? QVariant(info->priceDataSet->firstDateInSet()) : nullMarker());
    storeLatestResultIfNecessary();
}

void StartDateResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
