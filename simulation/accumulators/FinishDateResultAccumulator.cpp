#include "FinishDateResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& FinishDateResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("FinishDateResultAccumulator"), QStringLiteral("Finish date"),
                                            ResultFormatter::make(ResultFormatter::Kind::Date), &make);
    return cls;
}

void FinishDateResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
}

void FinishDateResultAccumulator::simulationWillBegin(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    setLatestResult(info && info->priceDataSet ? QVariant(info->priceDataSet->lastDateInSet()) : nullMarker());
    storeLatestResultIfNecessary();
}

void FinishDateResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
