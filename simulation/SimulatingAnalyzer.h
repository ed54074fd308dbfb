#pragma once

#include "TradingAccount.h"
#include "TradingConfigAnalyzer.h"
#include "TradingSpecs.h"

#include <QString>
#include <memory>

namespace qv::sim {

struct SimulationUserInfo;
class Trader;

// Trades a simulated account day by day for every strategy and price data set, strategies in
// the outer loop, each pair on a fresh copy of the initial account, and announces every step
// through the default notification center (SimulationNotifications.h). It computes no results
// itself: result accumulators observe the notifications. Runs on the thread that calls analyze.
class SimulatingAnalyzer : public TradingConfigAnalyzer {
public:
    SimulatingAnalyzer(TradeStrategyList strategies, const TradingSpecs& tradingSpecs,
                       std::shared_ptr<const TradingAccount> initialAccount, PriceDataSetList priceDataSets);

    const TradingSpecs& tradingSpecs() const { return tradingSpecs_; }
    void setTradingSpecs(const TradingSpecs& specs) { tradingSpecs_ = specs; }
    const std::shared_ptr<const TradingAccount>& initialAccount() const { return initialAccount_; }
    void setInitialAccount(std::shared_ptr<const TradingAccount> account) { initialAccount_ = std::move(account); }

    // Returns when every pair is done or a stop was asked for; any other failure ends it.
    void analyze() override;

    // New trading specifications with their defaults.
    static TradingSpecs createTradingSpecs() { return TradingSpecs(); }

    // The failure names the analysis raises itself, with an empty reason.
    static inline const QString EmptyDataSet = QStringLiteral("EmptyDataSet");
    static inline const QString SimShouldStop = QStringLiteral("SimShouldStop");

private:
    struct Run;
    void simulatePair(Run& run, size_t s, qsizetype d);

    TradingSpecs tradingSpecs_;
    std::shared_ptr<const TradingAccount> initialAccount_;
};

}  // namespace qv::sim
