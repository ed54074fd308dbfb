#pragma once

#include "TradeStrategy.h"
#include "TradingConfigAnalyzerDelegate.h"
#include "marketdata/PriceDataSet.h"

#include <QList>
#include <atomic>

namespace qv::sim {

// Price data sets, one per stock, in the order an analysis runs them; shared, not copied.
using PriceDataSetList = QList<marketdata::PriceDataSetPtr>;

// The base of the analyzers: runs strategies over price data sets. It holds both lists, a
// progress delegate (not owned) and a stop flag that any thread may set while the analysis
// runs. An analyzer serves one analysis.
class TradingConfigAnalyzer {
public:
    TradingConfigAnalyzer(TradeStrategyList strategies, PriceDataSetList priceDataSets);
    virtual ~TradingConfigAnalyzer() = default;
    TradingConfigAnalyzer(const TradingConfigAnalyzer&) = delete;
    TradingConfigAnalyzer& operator=(const TradingConfigAnalyzer&) = delete;

    const TradeStrategyList& strategies() const { return strategies_; }
    void setStrategies(TradeStrategyList strategies) { strategies_ = std::move(strategies); }
    const PriceDataSetList& priceDataSets() const { return priceDataSets_; }
    void setPriceDataSets(PriceDataSetList sets) { priceDataSets_ = std::move(sets); }
    TradingConfigAnalyzerDelegate* delegate() const { return delegate_; }
    void setDelegate(TradingConfigAnalyzerDelegate* delegate) { delegate_ = delegate; }

    virtual void analyze() = 0;

    // Callable from any thread.
    bool analysisShouldStop() const { return analysisShouldStop_.load(std::memory_order_acquire); }
    void setAnalysisShouldStop(bool stop) { analysisShouldStop_.store(stop, std::memory_order_release); }

    // A stop flag of the caller's, read wherever the analyzer reads its own. The analysis clears
    // its own flag when it starts, so a stop asked for just before would be lost without this
    // one, which the analyzer never changes. The flag must outlive the analysis.
    void setExternalStopFlag(const std::atomic<bool>* flag) { externalStop_ = flag; }

protected:
    bool stopRequested() const
    {
        return analysisShouldStop() || (externalStop_ && externalStop_->load(std::memory_order_acquire));
    }
    void reportProgress(double percent) const
    {
        if (delegate_ && delegate_->respondsToTradingConfigAnalyzerDidMakeProgress())
            delegate_->tradingConfigAnalyzerDidMakeProgress(percent);
    }

private:
    TradeStrategyList strategies_;
    PriceDataSetList priceDataSets_;
    std::atomic<bool> analysisShouldStop_{false};
    TradingConfigAnalyzerDelegate* delegate_ = nullptr;
    const std::atomic<bool>* externalStop_ = nullptr;
};

}  // namespace qv::sim
