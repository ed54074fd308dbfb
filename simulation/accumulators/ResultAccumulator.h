#pragma once

#include "ResultAccumulatorClass.h"
#include "foundation/NotificationCenter.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/TradingAccount.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace qv::sim {

struct TradeInfo;

// Collects one result of one strategy-and-stock run: it observes the notifications whose object
// is the run's account and keeps the result's latest value and, when asked to, one value per
// simulated day (the value at the start, then one after every day). A value is a float, a
// signed or unsigned 32-bit integer, a calendar date, a text or the null marker (shown empty);
// the latest value is none only before the run began.
//
// Every concrete class sets its starting value on "TradeSimulationDidBegin" and stores it,
// updates on "TradingDayDidEnd" and stores exactly once, and changes the value on signals and
// trades without storing, so the lists of one run's accumulators are of one length. A class
// whose value cannot change from day to day observes the days only when it keeps their values.
// The notifications arrive on the simulation's thread; nothing is locked.
class ResultAccumulator {
public:
    virtual ~ResultAccumulator() = default;
    ResultAccumulator& operator=(const ResultAccumulator&) = delete;

    virtual const ResultAccumulatorClass& accumulatorClass() const = 0;
    // An accumulator of the same class and state, observing the same account, with a per-day
    // list of its own.
    virtual std::unique_ptr<ResultAccumulator> clone() const = 0;

    const std::shared_ptr<TradingAccount>& account() const { return account_; }
    // Observes the new account's notifications instead of the old one's (none: nothing).
    void setAccount(std::shared_ptr<TradingAccount> account);
    void refreshNotificationSubscriptions();

    const std::shared_ptr<const ResultFormatter>& formatter() const { return formatter_; }
    void setFormatter(std::shared_ptr<const ResultFormatter> formatter) { formatter_ = std::move(formatter); }
    const QString& resultIdentifier() const { return resultIdentifier_; }
    void setResultIdentifier(const QString& identifier) { resultIdentifier_ = identifier; }

    bool intermediateResultsRetained() const { return intermediatesRetained_; }
    // Starts an empty per-day list (or drops it) and observes again, as what a class observes
    // depends on it.
    void setIntermediateResultsRetained(bool retained);
    // Present exactly while per-day values are kept.
    const std::optional<QVariantList>& intermediateResultsArray() const { return intermediateResultsArray_; }
    void setIntermediateResultsArray(std::optional<QVariantList> list) { intermediateResultsArray_ = std::move(list); }

    const QVariant& latestResult() const
    {
        settleLatestFloat();
        return latestResult_;
    }
    void setLatestResult(const QVariant& value)
    {
        latestResult_ = value;
        floatPending_ = false;
    }
    // The same for a float: most results are floats that change every day, so the variant is
    // made only when someone looks at it.
    void setLatestFloat(float value)
    {
        latestFloat_ = value;
        floatPending_ = true;
    }
    // Appends the latest value to the per-day list when there is one.
    void storeLatestResultIfNecessary()
    {
        if (intermediatesRetained_) storeLatestResult();
    }
    // The per-day list, or a one-value list of the latest value.
    QVariantList allResults() const;
    // The latest value as the formatter (or, without one, the value itself) shows it.
    QString latestResultText() const { return resultText(latestResult(), formatter_.get()); }

    // What a class observes, only from the account: the base observes "TradingDayDidEnd" and
    // "TradeSimulationDidBegin".
    virtual void subscribeForNotificationsForAccount(TradingAccount& account);
    // On "TradeSimulationDidBegin".
    virtual void simulationWillBegin(const Notification& notification);
    // On "TradingDayDidEnd".
    virtual void dayDidEnd(const Notification& notification);
    // Bound to no notification.
    virtual void simulationDidEnd(const Notification& notification);
    // On "TradeSignalWasGenerated".
    virtual void signalWasGenerated(const Notification& notification);
    // On "TraderDidMakeTrade".
    virtual void tradeWasMade(const Notification& notification);

    static inline const QString MissingUserInfoText = QStringLiteral("A userInfo value was nil in the dayDidEnd method");

protected:
    ResultAccumulator(const ResultAccumulatorClass& accumulatorClass, bool intermediateResultsRetained);
    // Copies every value but the subscriptions.
    ResultAccumulator(const ResultAccumulator& other);

    enum class Operation : uint8_t { SimulationWillBegin, DayDidEnd, SignalWasGenerated, TradeWasMade };
    void observe(TradingAccount& account, const QString& name, Operation operation);
    // The base set of observations, and the fixed set: "TradeSimulationDidBegin" always and
    // "TradingDayDidEnd" only while per-day values are kept.
    void observeBase(TradingAccount& account);
    void observeFixed(TradingAccount& account);

    // The cash balance of the run's fresh account when "TradeSimulationDidBegin" brings one, else 0.
    static float startingBalance(const Notification& notification);
    // The shares that the notification's account holds in the stock of its price data set (0
    // when either is missing).
    static uint32_t sharesHeld(const Notification& notification);
    // The latest value, when it is a float.
    float latestFloat() const { return floatPending_ ? latestFloat_ : latestResult_.toFloat(); }
    [[noreturn]] void raiseUnimplemented(const char* operation) const;
    // The day's data, unless the day's end lacks the account, the trader, the price data set or
    // the day index: then the missing-data failure, its text naming the class when asked to.
    const SimulationUserInfo& dayData(const Notification& notification, bool textNamesClass = true) const
    {
        const SimulationUserInfo* info = SimulationUserInfo::of(notification);
        if (!notification.object || !info || !info->account || !info->priceDataSet || !info->trader || !info->dayIndex)
            [[unlikely]] raiseMissingDayData(textNamesClass);
        return *info;
    }

private:
    void storeLatestResult();
    void settleLatestFloat() const
    {
        if (!floatPending_) return;
        latestResult_ = QVariant(latestFloat_);
        floatPending_ = false;
    }
    [[noreturn]] void raiseMissingDayData(bool textNamesClass) const;

    bool intermediatesRetained_ = false;
    std::optional<QVariantList> intermediateResultsArray_;
    std::shared_ptr<TradingAccount> account_;
    std::shared_ptr<const ResultFormatter> formatter_;
    QString resultIdentifier_;
    // The latest value: the variant, or the float when one is pending. A reader on another
    // thread reads only after the run, as the results window does.
    mutable QVariant latestResult_;
    mutable float latestFloat_ = 0.0f;
    mutable bool floatPending_ = false;
    std::vector<ObserverRegistration> subscriptions_;
};

// The class side and copying of a concrete class Derived of Base.
template <class Derived, class Base = ResultAccumulator>
class ResultAccumulatorOf : public Base {
public:
    explicit ResultAccumulatorOf(bool intermediateResultsRetained = false)
        : Base(Derived::staticClass(), intermediateResultsRetained)
    {
    }
    const ResultAccumulatorClass& accumulatorClass() const override { return Derived::staticClass(); }
    std::unique_ptr<ResultAccumulator> clone() const override
    {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->refreshNotificationSubscriptions();
        return copy;
    }
    static std::unique_ptr<ResultAccumulator> make(bool intermediateResultsRetained)
    {
        return std::make_unique<Derived>(intermediateResultsRetained);
    }

protected:
    ResultAccumulatorOf(const ResultAccumulatorOf&) = default;
};

}  // namespace qv::sim
