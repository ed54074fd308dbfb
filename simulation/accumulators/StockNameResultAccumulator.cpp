#include "StockNameResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

const ResultAccumulatorClass& StockNameResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StockNameResultAccumulator"), QStringLiteral("Stock"),
                                            nullptr, &make);
    return cls;
}

void StockNameResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
}

void StockNameResultAccumulator::simulationWillBegin(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    const bool hasTicker = info && info->priceDataSet && info->priceDataSet->stock().ticker();
    setLatestResult(hasTicker ? QVariant(info->priceDataSet->stock().ticker()->labelAsString()) : nullMarker());
    storeLatestResultIfNecessary();
}

void StockNameResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
