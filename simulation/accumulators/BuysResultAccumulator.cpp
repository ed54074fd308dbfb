#include "BuysResultAccumulator.h"

#include "simulation/SimulationNotifications.h"
#include "simulation/Trader.h"

namespace qv::sim {

const ResultAccumulatorClass& BuysResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("BuysResultAccumulator"), QStringLiteral("Buys"),
                                            ResultFormatter::make(ResultFormatter::Kind::Integer), &make);
    return cls;
}

void BuysResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
    observe(account, TraderDidMakeTrade, &ResultAccumulator::tradeWasMade);
}

void BuysResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(0u);
    storeLatestResultIfNecessary();
}

void BuysResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

void BuysResultAccumulator::tradeWasMade(const Notification& notification)
{
    const TradeInfo* trade = TradeInfo::of(notification);
    if (trade && trade->changeNumberShares > 0) setLatestResult(latestResult().toUInt() + 1u);
}

}  // namespace qv::sim
