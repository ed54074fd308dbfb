/*
 * Runs the signal generator over small made-up price sets and compares its table as joined text,
 * row by row. Helpers build sets ending on a chosen day, flatten a table into strings and record
 * progress calls. One test covers the signals, their order and the progress values; the other
 * covers a run without input and a run that throws after an earlier success.
 */
#include "SimulationTestSupport.h"

#include "foundation/Exception.h"
#include "simulation/SignalGeneratingAnalyzer.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;
using test::rule;

namespace {

// A set whose last entry falls on the given day.
marketdata::PriceDataSetPtr endingOn(QDate last, const QString& ticker, std::vector<float> closes)
{
    auto set = std::make_shared<marketdata::PriceDataSet>(marketdata::Stock(ticker), std::nullopt, std::nullopt);
    // Counts back from the last day: two closes ending on 5 March start at 5 + 1 - 2, which is 4
    // March.
    QDate day = last.addDays(1 - static_cast<qint64>(closes.size()));
    for (float c : closes) {
        set->addDataEntry(marketdata::PriceDataEntry(midnight(day), c, c + 1, c - 1, c, 1000));
        day = day.addDays(1);
    }
    return set;
}

QStringList rows(const expr::Table& table)
{
    QStringList out;
    for (qsizetype r = 0; r < table.numberOfRows(); ++r) {
        QStringList cells;
        for (const QString& c : table.columnIdentifiers()) cells << table.valueForColumnIdentifier(c, r).toString();
        out << cells.join(u'|');
    }
    return out;
}

class Progress : public TradingConfigAnalyzerDelegate {
public:
    void tradingConfigAnalyzerDidMakeProgress(double percent) override { percents.push_back(percent); }
    std::vector<double> percents;
};

}  // namespace

TEST(SignalGeneratingAnalyzer, GivesTheSignalForTheDayAfterTheData)
{
    // A default-constructed QLocale takes the current default, so this must come before the next
    // line replaces it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // dates stay in English
    const auto march = endingOn(QDate(2007, 3, 5), QStringLiteral("AAA"), {10, 12});
    const auto november = endingOn(QDate(2006, 11, 12), QStringLiteral("BBB"), {12, 10});
    // AAA closes at 10 then 12, so Close(-1) is 12 and Close(-2) is 10: the first rule holds and
    // buys at limit 12.00. BBB falls from 12 to 10 and meets the sell rule. Close(0) is the day
    // after the data, which has no price yet.
    const TradeStrategyList strategies{
        test::strategy(QStringLiteral("Rising"), {rule(0, "GT(Close(-1), Close(-2))", Order::Limit, 3, "Close(-1)"),
                                                  rule(2, "LT(Close(-1), Close(-2))", Order::Market, 0)}),
        test::strategy(QStringLiteral("Today"), {rule(0, "GT(Close(0), 0)", Order::Market, 0)}),
        test::strategy(QStringLiteral("Always"), {rule(2, "GT(3, 2)", Order::Market, 1)}),
        test::strategy(QStringLiteral("Nothing"), {}),
    };
    SignalGeneratingAnalyzer analyzer(strategies, {march, november});
    EXPECT_FALSE(analyzer.resultsTable());
    Progress progress;
    analyzer.setDelegate(&progress);
    analyzer.analyze();
    // Restored before the ASSERT below, since a failing ASSERT returns from the test and would
    // leave German set for later tests.
    QLocale::setDefault(previous);
    ASSERT_TRUE(analyzer.resultsTable());
    EXPECT_EQ(analyzer.resultsTable()->columnIdentifiers(),
              QStringList({"stock", "strategy", "lastTradingDate", "signal"}));
    // Strategies form the outer order and stocks the inner one. A strategy without rules gives
    // Hold.
    EXPECT_EQ(rows(*analyzer.resultsTable()), QStringList({
                                                  "AAA|Rising|5 Mar 07|Buy-Limit at 12.00",
                                                  "BBB|Rising|12 Nov 06|Market-Sell at open of trading",
                                                  "AAA|Today|5 Mar 07|Not applicable. Strategy uses future data.",
                                                  "BBB|Today|12 Nov 06|Not applicable. Strategy uses future data.",
                                                  "AAA|Always|5 Mar 07|Market-Sell at close of trading",
                                                  "BBB|Always|12 Nov 06|Market-Sell at close of trading",
                                                  "AAA|Nothing|5 Mar 07|Hold",
                                                  "BBB|Nothing|12 Nov 06|Hold",
                                              }));
    // Four strategies times two stocks make eight steps of 12.5 percent. Each call reports the
    // share finished before its step, so the list ends at 87.5 and not at 100.
    EXPECT_EQ(progress.percents, std::vector<double>({0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5}));
}

TEST(SignalGeneratingAnalyzer, AnEmptyRunGivesAnEmptyTableAndAFailureKeepsTheLastOne)
{
    SignalGeneratingAnalyzer none({}, {});
    none.analyze();
    ASSERT_TRUE(none.resultsTable());
    EXPECT_EQ(none.resultsTable()->numberOfRows(), 0);
    EXPECT_EQ(none.resultsTable()->columnIdentifiers().size(), 4);

    // The last close of 0 makes Divide(1, Close(-1)) divide by zero, so the second run throws.
    const auto set = endingOn(QDate(2007, 3, 5), QStringLiteral("AAA"), {10, 0});
    const auto divides = test::strategy(QStringLiteral("D"), {rule(0, "GT(Divide(1, Close(-1)), 0)", Order::Market, 0)});
    SignalGeneratingAnalyzer analyzer({test::strategy(QStringLiteral("N"), {})}, {set});
    analyzer.analyze();
    analyzer.setStrategies({divides});
    try {
        analyzer.analyze();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("DivideByZeroError"));
    }
    // The row still names strategy N, so the failed run neither cleared nor partly replaced the
    // earlier table.
    EXPECT_EQ(rows(*analyzer.resultsTable()), QStringList({"AAA|N|5 Mar 07|Hold"}));
}
