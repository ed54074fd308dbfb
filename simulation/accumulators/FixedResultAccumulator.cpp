/*
 * Adds signal recording to the fixed results: a signal sets the value, and the day's end stores
 * it.
 */
#include "FixedResultAccumulator.h"

#include "foundation/Archivable.h"

namespace qv::sim {

void SignalRecordingResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    // The base subscriptions are kept, and the signal is observed in addition.
    FixedResultAccumulator::subscribeForNotificationsForAccount(account);
    observe(account, TradeSignalWasGenerated, Operation::SignalWasGenerated);
}

void SignalRecordingResultAccumulator::signalWasGenerated(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    // Nothing is stored here; a notification without a signal leaves an empty result.
    setLatestResult(info && info->signal ? valueOfSignal(*info->signal) : QVariant());
}

QVariant SignalRecordingResultAccumulator::startingValue(const Notification&) const
{
    return nullMarker();
}

}  // namespace qv::sim
