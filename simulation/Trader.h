#pragma once

#include "TradeSignal.h"
#include "TradingAccount.h"
#include "TradingSpecs.h"
#include "foundation/NotificationCenter.h"
#include "marketdata/PriceDataSet.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace qv::sim {

class Trader;

// The user information of "TraderDidMakeTrade", the trader's own: handed to observers as the
// notification's record, valid while the notification is delivered. Every key is present.
struct TradeInfo {
    const Trader* trader = nullptr;                           // SNTrader
    TradingAccount* account = nullptr;                        // SNAccount, also the object
    marketdata::Stock stock;                                  // SNStock, the signal's stock
    float price = 0.0f;                                       // SNPrice, the fill price
    const marketdata::PriceDataSet* priceDataSet = nullptr;   // SNPriceDataSet
    float commission = 0.0f;                                  // SNCommission
    int32_t dayIndex = 0;                                     // SNDayIndex
    int32_t changeNumberShares = 0;                           // SNChangeNumberShares, negative when sold

    // The record of a "TraderDidMakeTrade" notification; nothing for one without a record.
    static const TradeInfo* of(const Notification& notification)
    {
        return static_cast<const TradeInfo*>(notification.record);
    }
    // The keys, in the order the trader's dictionary lists them.
    static QStringList keys();

    // The shares the account now holds in the stock, and its value at the close of the trade's
    // day: every performance result asks for both, so they are worked out once per trade.
    uint32_t sharesHeld() const;
    float accountValueAtClose() const;

    // Filled by the two above.
    mutable std::optional<uint32_t> rememberedSharesHeld = std::nullopt;
    mutable std::optional<float> rememberedAccountValue = std::nullopt;
};

// Applies one day's signal to an account under the trading specifications. A trader posts
// through a channel of its own, so it serves one thread at a time.
class Trader {
public:
    Trader();
    Trader(const Trader&) = delete;
    Trader& operator=(const Trader&) = delete;

    // True when a trade changed the account; then "TraderDidMakeTrade" has been posted through the
    // default notification center with the account as object.
    bool makeTradeForSignal(const TradeSignal& signal, const TradingSpecs& specs, TradingAccount& account,
                            const marketdata::PriceDataSet& priceDataSet, size_t dayIndex) const;

    // The balance plus, for each set in order, the shares held in its stock at the day's close.
    float valueOfAccount(const TradingAccount& account, const QList<const marketdata::PriceDataSet*>& sets,
                         size_t dayIndex) const;
    float valueOfAccount(const TradingAccount& account, const marketdata::PriceDataSet& set, size_t dayIndex) const;
    // The same for a balance and the shares held in the set's stock; a set whose stock is not
    // held is not read, since the day may lie outside it.
    static float valueOfHolding(float balance, uint32_t held, const marketdata::PriceDataSet& set, size_t dayIndex);

private:
    mutable NotificationChannel tradeChannel_;
};

}  // namespace qv::sim
