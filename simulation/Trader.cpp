/*
 * Turns one day's signal into a change of cash and shares and tells observers about it.
 * makeTradeForSignal works out the cash it may use, lets the signal propose both changes, turns
 * down those that break a limit, and only then writes the balance, the shares and the
 * notification, in that order. The posted record points at the account already changed, so the
 * figures TradeInfo works out on demand describe the state after the trade.
 */
#include "Trader.h"

#include "SimulationNotifications.h"
#include "SimulationUserInfo.h"

namespace qv::sim {

QStringList TradeInfo::keys()
{
    return {SNTrader, SNAccount, SNStock, SNPrice, SNPriceDataSet, SNCommission, SNDayIndex, SNChangeNumberShares};
}

uint32_t TradeInfo::sharesHeld() const
{
    // With remembering switched off, the stored figure is replaced on every call.
    if (!rememberedSharesHeld || !SimulationUserInfo::remembersAccountValue())
        rememberedSharesHeld = account->sharesInStock(stock);
    return *rememberedSharesHeld;
}

float TradeInfo::accountValueAtClose() const
{
    if (!rememberedAccountValue || !SimulationUserInfo::remembersAccountValue())
        rememberedAccountValue = trader->valueOfAccount(*account, *priceDataSet, static_cast<size_t>(dayIndex));
    return *rememberedAccountValue;
}

Trader::Trader() : tradeChannel_(NotificationCenter::defaultCenter(), TraderDidMakeTrade) {}

bool Trader::makeTradeForSignal(const TradeSignal& signal, const TradingSpecs& specs, TradingAccount& account,
                                const marketdata::PriceDataSet& priceDataSet, size_t dayIndex) const
{
    const float maximum = specs.maximumSinglePurchase();
    const float commission = specs.commission();
    const float balance = account.balance();
    // Only an executed buy or sell can change the account, so no other signal needs the holding.
    const bool mayTrade = signal.orderOutcome() == OrderOutcome::Executed &&
                          (signal.kind() == TradeSignal::Kind::Buy || signal.kind() == TradeSignal::Kind::Sell);
    const uint32_t held = mayTrade ? account.sharesInStock(signal.stock()) : 0;

    // The commission comes out of the cash a purchase may use.
    const float available = (specs.isMaxPurchaseLimit() ? std::min(maximum, balance) : balance) - commission;
    float cashChange = 0.0f;
    int32_t shareChange = 0;
    // With a balance of 1000, a purchase limit of 500 and a commission of 10, the signal may use
    // 490. A balance of 5 gives -5, passed on as 0.
    signal.forAvailableCash(std::max(available, 0.0f), held, &cashChange, &shareChange);

    if (shareChange == 0) return false;
    if (shareChange > 0 && specs.isMinPurchaseLimit() && -cashChange < specs.minimumSinglePurchase()) return false;
    // The unclamped figure counts here: at -5, a sale bringing in 3 is refused because it cannot
    // cover the commission, while one bringing in 20 goes through.
    if (shareChange < 0 && available + cashChange < 0.0f) return false;

    // Added in 64 bits so the sum cannot wrap before it is clamped.
    const int64_t sharesAfter = static_cast<int64_t>(held) + shareChange;
    account.setBalance((balance + cashChange) - commission);
    account.forStockSetSharesOwned(signal.stock(), static_cast<uint32_t>(std::clamp<int64_t>(sharesAfter, 0, UINT32_MAX)));

    const TradeInfo info{this, &account, signal.stock(), signal.price(), &priceDataSet, commission,
                         static_cast<int32_t>(dayIndex), shareChange};
    tradeChannel_.post(&account, &info);
    return true;
}

float Trader::valueOfHolding(float balance, uint32_t held, const marketdata::PriceDataSet& set, size_t dayIndex)
{
    return balance + (held == 0 ? 0.0f : static_cast<float>(held) * set.dataEntryAtIndex(dayIndex).close);
}

float Trader::valueOfAccount(const TradingAccount& account, const QList<const marketdata::PriceDataSet*>& sets,
                             size_t dayIndex) const
{
    float value = account.balance();
    // Each result becomes the next call's balance, so the cash is counted once.
    for (const marketdata::PriceDataSet* set : sets) value = valueOfHolding(value, account.sharesInStock(set->stock()), *set, dayIndex);
    return value;
}

float Trader::valueOfAccount(const TradingAccount& account, const marketdata::PriceDataSet& set, size_t dayIndex) const
{
    return valueOfHolding(account.balance(), account.sharesInStock(set.stock()), set, dayIndex);
}

}  // namespace qv::sim
