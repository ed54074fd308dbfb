/*
 * Turns the trades of one account into opened and closed positions and reports them to the
 * subclass through the three position hooks. Each trade leaves the open position alone, opens one,
 * or closes one, while a day's end only stores the value the subclass has set. A subclass that
 * overrides simulationWillBegin() must still call this one, as the flag it clears decides how the
 * next trade is read.
 */
#include "PerformanceResultAccumulator.h"

#include "simulation/SimulationNotifications.h"
#include "simulation/Trader.h"

#include <algorithm>

namespace qv::sim {

const std::shared_ptr<const ResultFormatter>& PerformanceResultAccumulator::sharedFormatter()
{
    static const std::shared_ptr<const ResultFormatter> formatter =
        ResultFormatter::make(ResultFormatter::Kind::PerformancePercentage);
    return formatter;
}

void PerformanceResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
    observe(account, TraderDidMakeTrade, Operation::TradeWasMade);
}

void PerformanceResultAccumulator::simulationWillBegin(const Notification&)
{
    // The opening value needs no reset, since open() overwrites it before a close reads it.
    positionIsOpen_ = false;
}

void PerformanceResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

void PerformanceResultAccumulator::open(float value)
{
    valueAtStartOfTransaction_ = value;
    positionIsOpen_ = true;
    positionDidOpenWithAccountValue(value);
}

void PerformanceResultAccumulator::tradeWasMade(const Notification& notification)
{
    const TradeInfo* trade = TradeInfo::of(notification);
    if (!trade) return;
    const int64_t after = trade->sharesHeld();
    // With after at -50 and a change of -150, before is 100: the long position closes and a short
    // one opens below.
    const int64_t before = after - trade->changeNumberShares;
    const float value = trade->accountValueAtClose();
    if ((before > 0 && after > 0) || (before < 0 && after < 0)) return;  // the same position, larger or smaller
    if (!positionIsOpen_) {
        open(value);
        return;
    }
    if (value > valueAtStartOfTransaction_) winningPositionDidCloseWithAccountValue(value);
    else losingPositionDidCloseWithAccountValue(value);
    positionIsOpen_ = false;
    if (after != 0) open(value);  // turned to the other side: a new position opens at once
}

double PerformanceResultAccumulator::gainPercentage(float start, float value)
{
    return static_cast<double>(value - start) / std::max(static_cast<double>(start), 1e-6) * 100.0;
}

double PerformanceResultAccumulator::lossPercentage(float start, float value)
{
    // The operands are swapped so that a loss comes out positive: from 200 to 190 it is 5.
    return static_cast<double>(start - value) / std::max(static_cast<double>(start), 1e-6) * 100.0;
}

}  // namespace qv::sim
