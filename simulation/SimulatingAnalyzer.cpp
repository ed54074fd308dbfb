#include "SimulatingAnalyzer.h"

#include "SimulationNotifications.h"
#include "SimulationUserInfo.h"
#include "Trader.h"
#include "foundation/Exception.h"
#include "foundation/NotificationCenter.h"

#include <limits>

namespace qv::sim {

// What one analysis shares between its pairs: the trader, the one user information that every
// notification carries, and a channel per notification name.
struct SimulatingAnalyzer::Run {
    explicit Run(const NotificationCenter& center)
        : suiteWillBegin(center, SimulationSuiteWillBegin), pairWillBegin(center, TradeSimulationWillBegin),
          pairDidBegin(center, TradeSimulationDidBegin), pairDidAbort(center, TradeSimulationDidAbort),
          dayWillBegin(center, TradingDayWillBegin), signalWasGenerated(center, TradeSignalWasGenerated),
          dayDidEnd(center, TradingDayDidEnd), pairDidEnd(center, TradeSimulationDidEnd),
          suiteDidEnd(center, SimulationSuiteDidEnd)
    {
    }

    Trader trader;
    SimulationUserInfo info;
    NotificationChannel suiteWillBegin, pairWillBegin, pairDidBegin, pairDidAbort, dayWillBegin, signalWasGenerated,
        dayDidEnd, pairDidEnd, suiteDidEnd;
};

namespace {
// Clears the signal from the user information when the day's signal post ends, however it ends.
struct SignalInUserInfo {
    SimulationUserInfo& info;
    SignalInUserInfo(SimulationUserInfo& i, const TradeSignal& signal) : info(i) { info.signal = &signal; }
    ~SignalInUserInfo() { info.signal = nullptr; }
};
}  // namespace

SimulatingAnalyzer::SimulatingAnalyzer(TradeStrategyList strategies, const TradingSpecs& tradingSpecs,
                                       std::shared_ptr<const TradingAccount> initialAccount,
                                       PriceDataSetList priceDataSets)
    : TradingConfigAnalyzer(std::move(strategies), std::move(priceDataSets)), tradingSpecs_(tradingSpecs),
      initialAccount_(std::move(initialAccount))
{
}

void SimulatingAnalyzer::analyze()
{
    setAnalysisShouldStop(false);
    Run run(NotificationCenter::defaultCenter());
    run.info.trader = &run.trader;
    run.info.simulatingAnalyzer = this;
    run.suiteWillBegin.post(this, &run.info);
    try {
        for (size_t s = 0; s < strategies().size(); ++s) {
            run.info.strategy = strategies()[s];
            for (qsizetype d = 0; d < priceDataSets().size(); ++d) simulatePair(run, s, d);
        }
    } catch (const Exception& e) {
        // A stop ends the analysis quietly; whatever the observers collected stays with them.
        if (e.name() == SimShouldStop) return;
        throw;
    }
    run.info.account.reset();
    run.info.dayIndex.reset();
    run.info.strategy.reset();
    run.info.priceDataSet.reset();
    run.suiteDidEnd.post(this, &run.info);
}

void SimulatingAnalyzer::simulatePair(Run& run, size_t s, qsizetype d)
{
    const TradeStrategy& strategy = *strategies()[s];
    const marketdata::PriceDataSetPtr set = priceDataSets()[d];
    // A set without entries ("EmptyDataSet") is passed over for this strategy: nothing is posted.
    if (set->numberOfEntries() == 0) return;
    QV_ASSERT(set->numberOfEntries() <= static_cast<size_t>(std::numeric_limits<int32_t>::max()),
              QStringLiteral("A price data set holds more days than a day index can name."));
    SimulationUserInfo& info = run.info;
    info.priceDataSet = set;
    if (stopRequested()) raise(SimShouldStop, QString());

    const auto account = std::make_shared<TradingAccount>(*initialAccount_);
    info.account = account;
    const int64_t first = strategy.numExcessLowerValues();
    const int64_t end = static_cast<int64_t>(set->numberOfEntries()) - strategy.numExcessUpperValues();

    // Accumulators that subscribe while the first of these is delivered receive the second.
    run.pairWillBegin.post(account.get(), &info);
    run.pairDidBegin.post(account.get(), &info);
    if (end - 1 < first) {
        run.pairDidAbort.post(account.get(), &info);
        return;
    }

    const double span = static_cast<double>(end - first);
    for (int64_t t = first; t < end; ++t) {
        if (stopRequested()) raise(SimShouldStop, QString());
        info.dayIndex = static_cast<int32_t>(t);
        run.dayWillBegin.post(account.get(), &info);
        const TradeSignal signal = strategy.signalForPriceDataSet(*set, static_cast<size_t>(t));
        {
            const SignalInUserInfo scope(info, signal);
            run.signalWasGenerated.post(account.get(), &info);
        }
        run.trader.makeTradeForSignal(signal, tradingSpecs_, *account, *set, static_cast<size_t>(t));
        // Every pair takes an equal share of the whole, whatever its number of days.
        const double strategiesCount = static_cast<double>(strategies().size());
        const double setsCount = static_cast<double>(priceDataSets().size());
        reportProgress(100.0 * (static_cast<double>(s) * setsCount * span + static_cast<double>(d) * span +
                                static_cast<double>(t - first + 1)) /
                       (span * setsCount * strategiesCount));
        run.dayDidEnd.post(account.get(), &info);
    }
    info.dayIndex = static_cast<int32_t>(end - 1);
    run.pairDidEnd.post(account.get(), &info);
}

}  // namespace qv::sim
