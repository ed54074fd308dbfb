/*
 * Builds the inputs of the simulation tests and records what a simulation posts. Price sets are
 * made from bars, from plain closes or from a seeded random walk, with one entry per calendar day.
 * Expression texts are parsed into trees, which become signal rules and then strategies. The
 * recorder listens to the simulation notifications for as long as it lives and lists them in order
 * of arrival, so tests can compare a whole run with a list of strings.
 */
#include "SimulationTestSupport.h"

#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/Trader.h"

#include <gtest/gtest.h>
#include <random>

namespace qv::test {

marketdata::PriceDataSet priceDataSet(std::initializer_list<Bar> bars, const QString& ticker)
{
    marketdata::PriceDataSet set(marketdata::Stock(ticker), std::nullopt, std::nullopt);
    // Days simply follow one another from here, weekends included, so an entry's index equals its
    // distance in days from the first.
    QDate day(2005, 1, 3);
    for (const Bar& b : bars) {
        set.addDataEntry(marketdata::PriceDataEntry(midnight(day), b.open, b.high, b.low, b.close, b.volume));
        day = day.addDays(1);
    }
    return set;
}

marketdata::PriceDataSetPtr sharedSet(std::initializer_list<Bar> bars, const QString& ticker)
{
    return std::make_shared<const marketdata::PriceDataSet>(priceDataSet(bars, ticker));
}

marketdata::PriceDataSetPtr setOfCloses(const std::vector<float>& closes, const QString& ticker)
{
    auto set = std::make_shared<marketdata::PriceDataSet>(marketdata::Stock(ticker), std::nullopt, std::nullopt);
    QDate day(2005, 1, 3);
    for (float c : closes) {
        // All four prices are the same, so a trade costs the same at the open as at the close. An
        // empty vector yields a set without entries.
        set->addDataEntry(marketdata::PriceDataEntry(midnight(day), c, c, c, c, 1000));
        day = day.addDays(1);
    }
    return set;
}

marketdata::PriceDataSetPtr randomWalk(int days, uint32_t seed, const QString& ticker)
{
    // The fixed seed makes a walk repeatable with the same standard library.
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> step(-0.02f, 0.02f);
    auto set = std::make_shared<marketdata::PriceDataSet>(marketdata::Stock(ticker), std::nullopt, std::nullopt);
    QDate day(1990, 1, 1);
    float close = 50.0f;
    for (int i = 0; i < days; ++i) {
        // The open moves at most 2 percent from the last close, and the close at most 2 percent
        // from the open. From 50, the first open lies between 49 and 51. The open must be drawn
        // first, as the close builds on it.
        const float open = close * (1.0f + step(engine));
        close = open * (1.0f + step(engine));
        const float high = std::max(open, close) * 1.01f, low = std::min(open, close) * 0.99f;
        set->addDataEntry(marketdata::PriceDataEntry(midnight(day), open, high, low, close, 100000u + 17u * uint32_t(i)));
        day = day.addDays(1);
    }
    return set;
}

expr::ExpressionPtr parse(const QString& text)
{
    expr::Table failures = expr::Table::failureTable();
    expr::ExpressionPtr e = expr::ExpressionFactory::sharedExpressionFactory().createExpressionFromString(text, failures);
    // A text that cannot be parsed fails the test but does not end it, and the caller gets null.
    // Types are checked only when there is a tree.
    EXPECT_TRUE(e) << text.toStdString() << ": " << failures.concatenatedFailureReasons().toStdString();
    if (e) { EXPECT_TRUE(e->validateExpressionTreeTypesWithFailureTable(failures)) << text.toStdString(); }
    return e;
}

std::shared_ptr<sim::SignalRule> rule(int32_t type, const char* signal, int32_t order, int32_t time, const char* price)
{
    std::unique_ptr<sim::OrderType> orderType;
    // A negative order gives a rule without an order type, and the price is then not parsed. The
    // last argument is true only for rules of type 0, the buying ones.
    if (order >= 0) orderType = sim::OrderTypeFactory().orderType(order, time, parse(price), type == 0);
    return sim::SignalRuleFactory::signalRuleForType(type, parse(signal), std::move(orderType));
}

sim::TradeStrategyPtr strategy(const QString& name, std::initializer_list<std::shared_ptr<sim::SignalRule>> rules)
{
    auto s = std::make_shared<sim::TradeStrategy>(name);
    for (const auto& r : rules) s->addSignalRule(r);
    return s;
}

NotificationRecorder::NotificationRecorder(std::function<void(const Notification&)> hook)
{
    using namespace qv::sim;
    for (const QString& name : {SimulationSuiteWillBegin, TradeSimulationWillBegin, TradeSimulationDidBegin,
                                TradeSimulationDidAbort, TradingDayWillBegin, TradeSignalWasGenerated, TraderDidMakeTrade,
                                TradingDayDidEnd, TradeSimulationDidEnd, SimulationSuiteDidEnd}) {
        // The null object sets no sender filter, because both the analyzer and the account copies
        // post. The callback captures this, so the recorder must not move while it is registered.
        registrations_.emplace_back(NotificationCenter::defaultCenter(), name, nullptr, [this, hook](const Notification& n) {
            std::optional<int32_t> day;
            // Trades carry their day in a TradeInfo, the other notifications in the shared user
            // information. Without a day, the plain name is recorded.
            if (n.name == TraderDidMakeTrade) day = TradeInfo::of(n)->dayIndex;
            else if (const SimulationUserInfo* info = SimulationUserInfo::of(n)) day = info->dayIndex;
            names << (day ? n.name + u' ' + QString::number(*day) : n.name);
            // Called after the name is stored, so the list includes a notification whose hook
            // stops the run or throws.
            if (hook) hook(n);
        });
    }
}

}  // namespace qv::test
