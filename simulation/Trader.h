#pragma once

#include "TradeSignal.h"
#include "TradingAccount.h"
#include "TradingSpecs.h"
#include "marketdata/PriceDataSet.h"

#include <QList>
#include <QMetaType>

namespace qv::sim {

class Trader;

// What "TraderDidMakeTrade" tells its observers; also handed to them as the notification's
// record, so observers on the simulation's per-day path need not read the dictionary.
struct TradeInfo {
    const Trader* trader = nullptr;
    TradingAccount* account = nullptr;
    marketdata::Stock stock;
    float price = 0.0f;
    const marketdata::PriceDataSet* priceDataSet = nullptr;
    float commission = 0.0f;
    int32_t dayIndex = 0;
    int32_t changeNumberShares = 0;
};

// Applies one day's signal to an account under the trading specifications.
class Trader {
public:
    // True when a trade changed the account; then "TraderDidMakeTrade" has been posted through the
    // default notification center with the account as object.
    bool makeTradeForSignal(const TradeSignal& signal, const TradingSpecs& specs, TradingAccount& account,
                            const marketdata::PriceDataSet& priceDataSet, size_t dayIndex) const;

    // The balance plus, for each set in order, the shares held in its stock at the day's close.
    float valueOfAccount(const TradingAccount& account, const QList<const marketdata::PriceDataSet*>& sets,
                         size_t dayIndex) const;
    float valueOfAccount(const TradingAccount& account, const marketdata::PriceDataSet& set, size_t dayIndex) const;
};

}  // namespace qv::sim

Q_DECLARE_METATYPE(const qv::sim::Trader*)
Q_DECLARE_METATYPE(qv::sim::TradingAccount*)
Q_DECLARE_METATYPE(const qv::marketdata::PriceDataSet*)
Q_DECLARE_METATYPE(qv::marketdata::Stock)
