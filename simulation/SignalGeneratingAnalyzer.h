#pragma once

#include "TradingConfigAnalyzer.h"
#include "expressions/Table.h"

#include <QString>
#include <optional>

namespace qv::sim {

// Tells what each strategy says for the trading day after the last day of data: one row of the
// signals table per strategy and price data set, strategy by strategy. Runs synchronously on
// the caller's thread and cannot be stopped. The caller passes only sets that hold enough
// entries for the earliest day the strategies need.
class SignalGeneratingAnalyzer : public TradingConfigAnalyzer {
public:
    using TradingConfigAnalyzer::TradingConfigAnalyzer;

    // A failure (an evaluation error) leaves at once and keeps the earlier table.
    void analyze() override;
    // The table of the last completed analysis; nothing before the first.
    const std::optional<expr::Table>& resultsTable() const { return resultsTable_; }

    // The signals table's columns, in order.
    static inline const QString StockColumn = QStringLiteral("stock");
    static inline const QString StrategyColumn = QStringLiteral("strategy");
    static inline const QString LastTradingDateColumn = QStringLiteral("lastTradingDate");
    static inline const QString SignalColumn = QStringLiteral("signal");
    // The calendar format of the last trading date ("5 Mar 07").
    static inline const QString DateFormat = QStringLiteral("%e %b %y");
    // The signal cell of a strategy that needs the data of the day it decides for.
    static inline const QString NotApplicableText = QStringLiteral("Not applicable. Strategy uses future data.");

private:
    void setResultsTable(expr::Table table) { resultsTable_ = std::move(table); }

    std::optional<expr::Table> resultsTable_;
};

}  // namespace qv::sim
