#include "SignalGeneratingAnalyzer.h"

#include "CalendarFormat.h"

namespace qv::sim {

void SignalGeneratingAnalyzer::analyze()
{
    expr::Table table({StockColumn, StrategyColumn, LastTradingDateColumn, SignalColumn});
    setAnalysisShouldStop(false);  // never read again: signal generation runs to its end
    const auto strategyCount = static_cast<double>(strategies().size());
    const auto setCount = static_cast<double>(priceDataSets().size());
    for (size_t i = 0; i < strategies().size(); ++i) {
        const TradeStrategy& strategy = *strategies()[i];
        for (qsizetype j = 0; j < priceDataSets().size(); ++j) {
            const marketdata::PriceDataSet& set = *priceDataSets()[j];
            // The day after the last entry: every day the strategy reads must lie before it.
            // TIME_INDEPENDENT is negative too: such a strategy reads no price data at all.
            const int32_t last = strategy.lastDayOfRequiredDataWithOrderOutcomeEvaluation(false);
            const QString signal = last < 0 ? strategy.signalForPriceDataSet(set, set.numberOfEntries()).signalDescription()
                                            : NotApplicableText;
            table.addRowWithDictionary({{StockColumn, set.stock().tickerString()},
                                        {StrategyColumn, strategy.name()},
                                        {LastTradingDateColumn, formatCalendarDate(DateFormat, set.lastDateInSet())},
                                        {SignalColumn, signal}});
            reportProgress(100.0 * (static_cast<double>(i) * setCount + static_cast<double>(j)) /
                           (setCount * strategyCount));
        }
    }
    setResultsTable(std::move(table));
}

}  // namespace qv::sim
