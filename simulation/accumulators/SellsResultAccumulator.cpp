#include "SellsResultAccumulator.h"

#include "simulation/SimulationNotifications.h"
#include "simulation/Trader.h"

namespace qv::sim {

const ResultAccumulatorClass& SellsResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("SellsResultAccumulator"), QStringLiteral("Sells"),
                                            ResultFormatter::make(ResultFormatter::Kind::Integer), &make);
    return cls;
}

void SellsResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
    observe(account, TraderDidMakeTrade, &ResultAccumulator::tradeWasMade);
}

void SellsResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(0u);
    storeLatestResultIfNecessary();
}

void SellsResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

void SellsResultAccumulator::tradeWasMade(const Notification& notification)
{
    const TradeInfo* trade = TradeInfo::of(notification);
    if (trade && trade->changeNumberShares < 0) setLatestResult(latestResult().toUInt() + 1u);
}

}  // namespace qv::sim
