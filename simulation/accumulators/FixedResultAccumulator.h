#pragma once

#include "ResultAccumulator.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/Trader.h"

namespace qv::sim {

// A result whose value is set when the run begins (or by signals and trades) and does not change
// with the day: it observes the days only when it keeps their values, and stores its value at
// each day's end.
class FixedResultAccumulator : public ResultAccumulator {
public:
    void subscribeForNotificationsForAccount(TradingAccount& account) override { observeFixed(account); }
    void simulationWillBegin(const Notification& notification) override
    {
        setLatestResult(startingValue(notification));
        storeLatestResultIfNecessary();
    }
    void dayDidEnd(const Notification&) override { storeLatestResultIfNecessary(); }

protected:
    using ResultAccumulator::ResultAccumulator;
    virtual QVariant startingValue(const Notification& notification) const = 0;
};

// Counts the trades that change the holding in one direction: +1 buys, -1 sales.
template <int Direction>
class TradeCountResultAccumulator : public FixedResultAccumulator {
public:
    void subscribeForNotificationsForAccount(TradingAccount& account) override
    {
        FixedResultAccumulator::subscribeForNotificationsForAccount(account);
        observe(account, TraderDidMakeTrade, Operation::TradeWasMade);
    }
    // A trade counts in the value stored at the end of its day, which comes after it.
    void tradeWasMade(const Notification& notification) override
    {
        const TradeInfo* trade = TradeInfo::of(notification);
        if (trade && int64_t(trade->changeNumberShares) * Direction > 0) setLatestResult(latestResult().toUInt() + 1u);
    }

protected:
    using FixedResultAccumulator::FixedResultAccumulator;
    QVariant startingValue(const Notification&) const override { return 0u; }
};

// Records each day's signal, whatever comes of it: set when the signal is known, stored at the
// day's end.
class SignalRecordingResultAccumulator : public FixedResultAccumulator {
public:
    void subscribeForNotificationsForAccount(TradingAccount& account) override;
    void signalWasGenerated(const Notification& notification) override;

protected:
    using FixedResultAccumulator::FixedResultAccumulator;
    QVariant startingValue(const Notification& notification) const override;
    virtual QVariant valueOfSignal(const TradeSignal& signal) const = 0;
};

}  // namespace qv::sim
