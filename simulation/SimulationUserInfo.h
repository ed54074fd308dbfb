#pragma once

#include "TradeSignal.h"
#include "TradeStrategy.h"
#include "TradingAccount.h"
#include "foundation/NotificationCenter.h"
#include "marketdata/PriceDataSet.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace qv::sim {

class SimulatingAnalyzer;
class Trader;

// The user information that a simulating analyzer hands with every notification it posts: one
// record per suite, changed between posts, given to observers as the notification's record.
// A key is present when its member is set. Observers read it while the notification is
// delivered and copy what they keep (the shared pointers may be kept).
struct SimulationUserInfo {
    const Trader* trader = nullptr;                            // SNTrader
    const SimulatingAnalyzer* simulatingAnalyzer = nullptr;    // SNSimulatingAnalyzer
    TradeStrategyPtr strategy;                                 // SNStrategy
    marketdata::PriceDataSetPtr priceDataSet;                  // SNPriceDataSet
    std::shared_ptr<TradingAccount> account;                   // SNAccount, the pair's account copy
    std::optional<int32_t> dayIndex;                           // SNDayIndex
    const TradeSignal* signal = nullptr;                       // SNSignal

    // The record of a notification posted by the analyzer; nothing for one without a record.
    static const SimulationUserInfo* of(const Notification& notification)
    {
        return static_cast<const SimulationUserInfo*>(notification.record);
    }

    bool contains(const QString& key) const;
    // The keys present, in the order of the key table.
    QStringList keys() const;

    // The account's value at the close of the day: what the trader gives for the account, a
    // one-set list holding the price data set and the day index. Needs all four. Every result
    // that a day's end reports asks for it, so it is worked out once per day and the shares held
    // are looked up once per state of the account; the value is the trader's own to the bit.
    float accountValueAtClose() const
    {
        const Remembered& r = remembered_;
        if (r.valueValid && r.dayIndex == *dayIndex && r.accountRevision == account->revision() &&
            r.setRevision == priceDataSet->revision()) [[likely]]
            return r.value;
        return workOutAccountValueAtClose();
    }

    // Lets a test compare the remembered values with fresh ones every time.
    static void setRemembersAccountValue(bool remembers);
    static bool remembersAccountValue();

private:
    // Revisions are unique process-wide, so they alone name the account's and the set's state.
    struct Remembered {
        uint64_t accountRevision = 0;
        uint64_t setRevision = 0;
        uint32_t held = 0;
        int32_t dayIndex = 0;
        float value = 0.0f;
        bool holdingValid = false;
        bool valueValid = false;
    };
    float workOutAccountValueAtClose() const;

    mutable Remembered remembered_;
};

}  // namespace qv::sim
