#include "SignalTransactionResultAccumulator.h"

#include "foundation/Archivable.h"
#include "simulation/SimulationNotifications.h"

namespace qv::sim {

const ResultAccumulatorClass& SignalTransactionResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("SignalTransactionResultAccumulator"), QStringLiteral("Signal Transaction Type"),
                                            nullptr, &make);
    return cls;
}

void SignalTransactionResultAccumulator::subscribeForNotificationsForAccount(TradingAccount& account)
{
    observeFixed(account);
    observe(account, TradeSignalWasGenerated, &ResultAccumulator::signalWasGenerated);
}

void SignalTransactionResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestResult(nullMarker());
    storeLatestResultIfNecessary();
}

void SignalTransactionResultAccumulator::dayDidEnd(const Notification&)
{
    storeLatestResultIfNecessary();
}

void SignalTransactionResultAccumulator::signalWasGenerated(const Notification& notification)
{
    const SimulationUserInfo* info = SimulationUserInfo::of(notification);
    setLatestResult(info && info->signal ? QVariant(info->signal->transactionType()) : QVariant());
}

}  // namespace qv::sim
