/*
 * Connects a result to its account's notifications and keeps the values it produces. Setting the
 * account or the retention flag rebuilds the subscriptions through the virtual
 * subscribeForNotificationsForAccount(), and observe() routes each arriving notification to the
 * matching virtual handler. A subclass's handlers set the latest value and ask for it to be
 * stored, which adds to the per-day list only while one is kept. The handlers here raise, so a
 * subclass must override the one for every notification it observes.
 */
#include "ResultAccumulator.h"

#include "foundation/Exception.h"
#include "simulation/SimulationNotifications.h"

namespace qv::sim {

ResultAccumulator::ResultAccumulator(const ResultAccumulatorClass& accumulatorClass, bool intermediateResultsRetained)
    : formatter_(accumulatorClass.defaultFormatter()), resultIdentifier_(accumulatorClass.defaultResultIdentifier())
{
    // account_ is still null here, so the refresh inside subscribes to nothing and makes no
    // virtual call from the constructor.
    setIntermediateResultsRetained(intermediateResultsRetained);
}

// The subscriptions stay behind because their callbacks hold the source's this; clone() subscribes
// the finished copy. Reading latestResult() settles a pending float in the source, so the copy
// starts with none pending.
ResultAccumulator::ResultAccumulator(const ResultAccumulator& other)
    : intermediatesRetained_(other.intermediatesRetained_), intermediateResultsArray_(other.intermediateResultsArray_),
      account_(other.account_), formatter_(other.formatter_), resultIdentifier_(other.resultIdentifier_),
      latestResult_(other.latestResult()), latestFloat_(other.latestFloat_)
{
}

void ResultAccumulator::setAccount(std::shared_ptr<TradingAccount> account)
{
    account_ = std::move(account);
    refreshNotificationSubscriptions();
}

void ResultAccumulator::refreshNotificationSubscriptions()
{
    // Without this the old registrations would stay in the list beside the new ones, and one day's
    // end could be handled twice.
    subscriptions_.clear();
    if (account_) subscribeForNotificationsForAccount(*account_);
}

void ResultAccumulator::setIntermediateResultsRetained(bool retained)
{
    intermediatesRetained_ = retained;
    // emplace() also empties a list that already exists, so switching retention on again drops the
    // days kept so far. The flag is set before the refresh because observeFixed() reads it.
    if (retained) intermediateResultsArray_.emplace();
    else intermediateResultsArray_.reset();
    refreshNotificationSubscriptions();
}

void ResultAccumulator::storeLatestResult()
{
    // latestResult_ is read directly below, so a pending float must be moved into it first.
    settleLatestFloat();
    QV_ASSERT(latestResult_.isValid(), QStringLiteral("An absent result cannot be stored."));
    intermediateResultsArray_->append(latestResult_);
}

QVariantList ResultAccumulator::allResults() const
{
    if (intermediatesRetained_) return *intermediateResultsArray_;
    const QVariant& latest = latestResult();
    QV_ASSERT(latest.isValid(), QStringLiteral("An absent result cannot be listed."));
    return {latest};
}

// The callback holds a bare this, so its registration is kept in the same object and must not
// outlive it.
void ResultAccumulator::observe(TradingAccount& account, const QString& name, Operation operation)
{
    // Small enough to live inside the callback: a day's end calls it for every result.
    subscriptions_.emplace_back(NotificationCenter::defaultCenter(), name, &account,
                                [this, operation](const Notification& n) {
                                    switch (operation) {
                                    case Operation::SimulationWillBegin: simulationWillBegin(n); break;
                                    case Operation::DayDidEnd: dayDidEnd(n); break;
                                    case Operation::SignalWasGenerated: signalWasGenerated(n); break;
                                    case Operation::TradeWasMade: tradeWasMade(n); break;
                                    }
                                });
}

void ResultAccumulator::observeBase(TradingAccount& account)
{
    observe(account, TradingDayDidEnd, Operation::DayDidEnd);
    observe(account, TradeSimulationDidBegin, Operation::SimulationWillBegin);
}

void ResultAccumulator::observeFixed(TradingAccount& account)
{
    observe(account, TradeSimulationDidBegin, Operation::SimulationWillBegin);
    if (intermediatesRetained_) observe(account, TradingDayDidEnd, Operation::DayDidEnd);
}

void ResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeBase(account);
}

float ResultAccumulator::startingBalance(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    return info && info->account ? info->account->balance() : 0.0f;
}

uint32_t ResultAccumulator::sharesHeld(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // The conditional binds more loosely than &&, so any one missing part gives 0.
    return info && info->account && info->priceDataSet ? info->account->sharesInStock(info->priceDataSet->stock()) : 0;
}


void ResultAccumulator::raiseUnimplemented(const char* operation) const
{
    raise(ExceptionName::InvalidArgument,
          QStringLiteral("%1 does not implement %2").arg(accumulatorClass().className(), QLatin1String(operation)));
}

void ResultAccumulator::simulationWillBegin(const Notification&)
{
    raiseUnimplemented("simulationWillBegin:");
}

void ResultAccumulator::dayDidEnd(const Notification&)
{
    raiseUnimplemented("dayDidEnd:");
}

void ResultAccumulator::simulationDidEnd(const Notification&)
{
    raiseUnimplemented("simulationDidEnd:");
}

void ResultAccumulator::signalWasGenerated(const Notification&)
{
    raiseUnimplemented("signalWasGenerated:");
}

void ResultAccumulator::tradeWasMade(const Notification&)
{
    raiseUnimplemented("tradeWasMade:");
}

void ResultAccumulator::raiseMissingDayData(bool textNamesClass) const
{
    raiseInternalInconsistency(textNamesClass ? MissingUserInfoText + QStringLiteral(" of ") + accumulatorClass().className()
                                              : MissingUserInfoText);
}

}  // namespace qv::sim
