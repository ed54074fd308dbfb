/*
 * Tells which keys a notification's record carries, and works out the account value when the
 * record's inline getter finds its remembered one stale. Two things are remembered: the shares
 * held, good while the account and price set revisions stand, and the value, good for one day
 * index on top of that. A new day with an untouched account is therefore priced again without
 * another holdings lookup.
 */
#include "SimulationUserInfo.h"

#include "SimulationNotifications.h"
#include "Trader.h"

#include <atomic>

namespace qv::sim {

namespace {
// One switch for the whole process; relaxed order is enough because no other data is published
// through it.
std::atomic<bool> remembering{true};
}

void SimulationUserInfo::setRemembersAccountValue(bool remembers)
{
    remembering.store(remembers, std::memory_order_relaxed);
}

bool SimulationUserInfo::remembersAccountValue()
{
    return remembering.load(std::memory_order_relaxed);
}

bool SimulationUserInfo::contains(const QString& key) const
{
    if (key == SNTrader) return trader != nullptr;
    if (key == SNSimulatingAnalyzer) return simulatingAnalyzer != nullptr;
    if (key == SNStrategy) return strategy != nullptr;
    if (key == SNPriceDataSet) return priceDataSet != nullptr;
    if (key == SNAccount) return account != nullptr;
    if (key == SNDayIndex) return dayIndex.has_value();
    if (key == SNSignal) return signal != nullptr;
    // The keys of a trade, such as SNStock and SNPrice, have no member here and count as absent.
    return false;
}

QStringList SimulationUserInfo::keys() const
{
    QStringList keys;
    for (const QString& key : {SNTrader, SNSimulatingAnalyzer, SNStrategy, SNPriceDataSet, SNAccount, SNDayIndex, SNSignal})
        if (contains(key)) keys << key;
    return keys;
}

float SimulationUserInfo::workOutAccountValueAtClose() const
{
    const TradingAccount& a = *account;
    const marketdata::PriceDataSet& set = *priceDataSet;
    Remembered& r = remembered_;
    // Without remembering nothing is kept valid, so every call works the value out afresh.
    const bool remembers = remembering.load(std::memory_order_relaxed);
    // A holding looked up while remembering is off is stored as not valid, so the next call looks
    // it up again.
    if (!(r.holdingValid && r.accountRevision == a.revision() && r.setRevision == set.revision()))
        r = Remembered{a.revision(), set.revision(), a.sharesInStock(set.stock()), 0, 0.0f, remembers, false};
    r.value = Trader::valueOfHolding(a.balance(), r.held, set, static_cast<size_t>(*dayIndex));
    r.dayIndex = *dayIndex;
    r.valueValid = remembers;
    return r.value;
}

}  // namespace qv::sim
