#include "SignalResultAccumulator.h"

#include "foundation/Archivable.h"
#include "simulation/SimulationNotifications.h"

namespace qv::sim {

const ResultAccumulatorClass& SignalResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("SignalResultAccumulator"), QStringLiteral("Signal"),
                                            nullptr, &make);
    return cls;
}

void SignalResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
    observe(account, TradeSignalWasGenerated, &ResultAccumulator::signalWasGenerated);
}

void SignalResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void SignalResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

void SignalResultAccumulator::signalWasGenerated(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    setLatestResult(info && info->signal ? QVariant(info->signal->signalDescription()) : QVariant());
}

}  // namespace qv::sim
