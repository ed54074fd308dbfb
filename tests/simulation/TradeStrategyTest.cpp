/*
 * Evaluates strategies on a shared set of three daily bars, where day 3 is the day after the last
 * one. A strategy asks its rules in order, and the first that fires settles the signal; the
 * outcome and price of its order then depend on the bar of that day. The remaining tests check
 * which days around the trading day a strategy needs and which arguments its construction refuses.
 */
#include "SimulationTestSupport.h"
#include "expressions/Literal.h"
#include "foundation/Exception.h"
#include "simulation/TradeStrategy.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;

namespace {
using test::rule;

// Each bar is open, high, low, close. The expected prices below are worked out from these numbers,
// so changing one means recalculating them.
const marketdata::PriceDataSet threeDays = test::priceDataSet({{10, 11, 9, 10}, {10, 12, 9.5f, 11}, {11, 11.5f, 8, 9}});
}  // namespace

TEST(TradeStrategy, TheFirstRuleThatFiresDecidesTheDay)
{
    TradeStrategy strategy(QStringLiteral("S"));
    // The limit buy fires but its order does not execute; the later rule would divide by zero if
    // it were evaluated.
    strategy.addSignalRule(rule(0, "GT(Close(0), 0)", Order::Limit, 3, "Mult(Low(0), 0.5)"));
    strategy.addSignalRule(rule(2, "GT(Divide(1, 0), 0)", Order::Market, 0));
    // On day 1 the low is 9.5, so the limit is 9.5 * 0.5 = 4.75. The price does not fall that far,
    // yet the unexecuted order still ends the search for a rule.
    const TradeSignal s = strategy.signalForPriceDataSet(threeDays, 1);
    EXPECT_EQ(s.kind(), TradeSignal::Kind::Buy);
    EXPECT_EQ(s.orderOutcome(), OrderOutcome::NotExecuted);
    EXPECT_FLOAT_EQ(s.orderPrice(), 4.75f);
    EXPECT_EQ(s.stock().tickerString(), QStringLiteral("AAA"));

    // The counterpart: the close of 11 is not below 0, so the first rule does not fire, the second
    // is evaluated and its error reaches the caller.
    TradeStrategy failing(QStringLiteral("F"));
    failing.addSignalRule(rule(0, "LT(Close(0), 0)", Order::Market, 0));
    failing.addSignalRule(rule(2, "GT(Divide(1, 0), 0)", Order::Market, 0));
    try {
        failing.signalForPriceDataSet(threeDays, 1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("DivideByZeroError"));
    }
}

TEST(TradeStrategy, HoldSignals)
{
    const TradeStrategy empty;
    EXPECT_EQ(empty.name(), QStringLiteral("No name"));
    const TradeSignal none = empty.signalForPriceDataSet(threeDays, 2);
    EXPECT_EQ(none.kind(), TradeSignal::Kind::Hold);
    EXPECT_EQ(none.order(), Order::None);
    EXPECT_EQ(none.timeOfTrade(), TimeOfTrade::None);
    EXPECT_EQ(none.orderOutcome(), OrderOutcome::NotExecuted);
    EXPECT_EQ(none.orderPrice(), 0.0f);
    EXPECT_EQ(empty.firstDayOfRequiredDataWithOrderOutcomeEvaluation(true), expr::TIME_INDEPENDENT);
    EXPECT_EQ(empty.numExcessLowerValues() + empty.numExcessUpperValues(), 0u);

    // A hold rule that fires can be told from no rule firing. It gives Executed with order price
    // -1, where the empty strategy gives NotExecuted with 0.
    TradeStrategy holding(QStringLiteral("H"));
    holding.addSignalRule(rule(1, "true"));
    const TradeSignal fired = holding.signalForPriceDataSet(threeDays, 0);
    EXPECT_EQ(fired.kind(), TradeSignal::Kind::Hold);
    EXPECT_EQ(fired.orderOutcome(), OrderOutcome::Executed);
    EXPECT_EQ(fired.orderPrice(), -1.0f);
    EXPECT_EQ(fired.price(), 0.0f);
    EXPECT_EQ(fired.signalDescription(), QStringLiteral("Hold"));
}

TEST(TradeStrategy, TheDayAfterTheLastEntryIsUndetermined)
{
    TradeStrategy market(QStringLiteral("M"));
    market.addSignalRule(rule(0, "GT(Close(-1), 0)", Order::Market, 0));
    // Close(-1) reads day 2 and the rule fires, but day 3 has no bar to decide whether the order
    // would execute.
    const TradeSignal m = market.signalForPriceDataSet(threeDays, 3);
    EXPECT_EQ(m.orderOutcome(), OrderOutcome::Undetermined);
    EXPECT_EQ(m.price(), 0.0f);

    TradeStrategy limit(QStringLiteral("L"));
    limit.addSignalRule(rule(0, "GT(Close(-1), 0)", Order::Limit, 3, "Close(-1)"));
    // The order price needs only earlier data, so it is known already as the last close of 9,
    // although the outcome is open.
    const TradeSignal l = limit.signalForPriceDataSet(threeDays, 3);
    EXPECT_EQ(l.orderOutcome(), OrderOutcome::Undetermined);
    EXPECT_FLOAT_EQ(l.orderPrice(), 9);
    EXPECT_EQ(l.signalDescription(), QStringLiteral("Buy-Limit at 9.00"));
}

TEST(TradeStrategy, AnOrderThatDoesNotExecuteHasNoFillPrice)
{
    // The limit price goes negative, so its fill tree would give a negative price; the order
    // cannot execute and its signal carries 0.
    TradeStrategy limit(QStringLiteral("L"));
    limit.addSignalRule(rule(0, "GT(Close(-1), 0)", Order::Limit, 3, "Sub(Close(-1), 100)"));
    // The close of day 0 is 10, so the limit is 10 - 100 = -90, far below the low of 9.5.
    const TradeSignal s = limit.signalForPriceDataSet(threeDays, 1);
    EXPECT_EQ(s.orderOutcome(), OrderOutcome::NotExecuted);
    EXPECT_EQ(s.price(), 0.0f);
    EXPECT_FLOAT_EQ(s.orderPrice(), -90.0f);
    EXPECT_EQ(s.signalDescription(), QStringLiteral("Buy-Limit at -90.00"));

    // A stop buy far below the market executes and fills at the open.
    TradeStrategy stop(QStringLiteral("S"));
    stop.addSignalRule(rule(0, "GT(Close(-1), 0)", Order::Stop, 3, "Sub(Close(-1), 100)"));
    // The stop of -90 is already passed when the day opens, so the fill is the open of 10 and not
    // the stop price.
    const TradeSignal t = stop.signalForPriceDataSet(threeDays, 1);
    EXPECT_EQ(t.orderOutcome(), OrderOutcome::Executed);
    EXPECT_EQ(t.price(), 10.0f);
}

TEST(TradeStrategy, RequiredDaysCoverSignalsOrdersAndTheirPrices)
{
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<SignalRule>> rules;
        // Day offsets relative to the trading day, with and without working out the order outcome.
        // The last two columns count the days needed before and after it.
        int32_t firstWith, lastWith, firstWithout, lastWithout;
        uint32_t lower, upper;
    };
    // Working out an outcome needs the trading day itself, so in the first row the last day moves
    // from -1 to 0. A limit or stop price expression counts in both modes, and several rules fold
    // to the earliest first day and the latest last day. A rule without time references must not
    // pull the range towards 0.
    const Case cases[] = {
        {"limit at the previous close", {rule(0, "GT(Close(-1), Close(-2))", Order::Limit, 3, "Close(-1)")}, -2, 0, -2, -1, 2, 0},
        {"market order ignores its price expression", {rule(0, "GT(Close(-1), 0)", Order::Market, 1, "Close(-9)")}, -1, 0, -1, -1, 1, 0},
        {"price expression reaching further back", {rule(2, "GT(Close(0), 0)", Order::Stop, 3, "Low(-4)")}, -4, 0, -4, 0, 4, 0},
        {"a later day", {rule(1, "GT(Close(2), Close(0))")}, 0, 2, 0, 2, 0, 2},
        {"constant rules need nothing", {rule(1, "true")}, expr::TIME_INDEPENDENT, expr::TIME_INDEPENDENT,
         expr::TIME_INDEPENDENT, expr::TIME_INDEPENDENT, 0, 0},
        {"folded over rules", {rule(1, "GT(Close(-3), 0)"), rule(0, "true", Order::Market, 0)}, -3, 0, -3, -3, 3, 0},
    };
    for (const Case& c : cases) {
        TradeStrategy s(QStringLiteral("S"));
        s.setSignalRules(c.rules);
        EXPECT_EQ(s.firstDayOfRequiredDataWithOrderOutcomeEvaluation(true), c.firstWith) << c.what;
        EXPECT_EQ(s.lastDayOfRequiredDataWithOrderOutcomeEvaluation(true), c.lastWith) << c.what;
        EXPECT_EQ(s.firstDayOfRequiredDataWithOrderOutcomeEvaluation(false), c.firstWithout) << c.what;
        EXPECT_EQ(s.lastDayOfRequiredDataWithOrderOutcomeEvaluation(false), c.lastWithout) << c.what;
        EXPECT_EQ(s.numExcessLowerValues(), c.lower) << c.what;
        EXPECT_EQ(s.numExcessUpperValues(), c.upper) << c.what;
    }
}

TEST(TradeStrategy, RuleAndStrategyChecks)
{
    EXPECT_THROW(TradeStrategy{QString()}, InternalInconsistency);
    // The factory wants a boolean signal expression, and Close(0) gives a number.
    EXPECT_THROW(SignalRuleFactory::signalRuleForType(0, test::parse("Close(0)"), nullptr), InternalInconsistency);
    try {
        // Valid types run from 0 to 2. The expression is a proper boolean, so only the type can be
        // at fault.
        SignalRuleFactory::signalRuleForType(3, test::parse("true"), nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("InvalidSignalTypeException"));
        EXPECT_EQ(e.reason(), QStringLiteral("An invalid signal type was specified in signal rule factory method"));
    }
}
