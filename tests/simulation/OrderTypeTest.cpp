/*
 * Checks that an order type decides from one day's prices whether an order executes and at what
 * price, and which days of data it needs. The factory turns an order code, a time code, a price
 * expression and the buy flag into an order type, whose two expressions are evaluated against a
 * one-day price set. The other tests cover the arguments the factory refuses and the day ranges it
 * reports.
 */
#include "SimulationTestSupport.h"
#include "expressions/EvaluationDictionary.h"
#include "expressions/Literal.h"
#include "foundation/Exception.h"
#include "simulation/OrderType.h"
#include "simulation/SignalRule.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;

TEST(OrderType, FillsAndOutcomes)
{
    // A day lists open, high, low and close. With a stop buy at 10, the day {11, 12, 10.5, 11}
    // opens past the price and fills at 11, while {9, 10.5, 8, 10} climbs to it and fills at 10.
    struct Case {
        const char* what;
        int32_t order, time;
        bool isBuy;
        test::Bar day;
        bool executes;
        float fill;
    };
    // P = 10 for every limit and stop order.
    const Case cases[] = {
        {"market at the open", Order::Market, TimeOfTrade::AtOpen, true, {11, 12, 9, 10.5f}, true, 11},
        {"market at the close", Order::Market, TimeOfTrade::AtClose, false, {11, 12, 9, 10.5f}, true, 10.5f},
        {"stop buy gapping up fills at the open", Order::Stop, 3, true, {11, 12, 10.5f, 11}, true, 11},
        {"stop buy reached", Order::Stop, 3, true, {9, 10.5f, 8, 10}, true, 10},
        {"stop buy not reached", Order::Stop, 3, true, {9, 9.9f, 8, 9.5f}, false, 10},
        {"limit buy gapping down fills at the open", Order::Limit, 3, true, {9, 9.5f, 8, 9}, true, 9},
        {"limit buy reached", Order::Limit, 3, true, {10.5f, 11, 9.5f, 10}, true, 10},
        {"limit buy not reached", Order::Limit, 3, true, {10.5f, 11, 10.2f, 10.5f}, false, 10},
        {"stop sell gapping down", Order::Stop, 3, false, {9, 9.5f, 8, 9}, true, 9},
        {"stop sell not reached", Order::Stop, 3, false, {10.5f, 11, 10.1f, 10.5f}, false, 10},
        {"limit sell gapping up", Order::Limit, 3, false, {11, 12, 10.5f, 11}, true, 11},
        {"limit sell reached", Order::Limit, 3, false, {9, 10.2f, 8, 9}, true, 10},
        {"limit sell not reached", Order::Limit, 3, false, {9, 9.8f, 8, 9}, false, 10},
        {"stop buy touching within tolerance", Order::Stop, 3, true, {9, 10.0f, 8, 9}, true, 10},
    };
    const OrderTypeFactory factory;
    for (const Case& c : cases) {
        const marketdata::PriceDataSet set = test::priceDataSet({c.day});
        const auto type = factory.orderType(c.order, c.time, expr::Literal::literalWithFloat(10), c.isBuy);
        expr::EvaluationDictionary d(&set, 0);
        EXPECT_EQ(type->conditionalExpression()->booleanValueForDictionary(d), c.executes) << c.what;
        // The price expression is evaluated whether or not the order executes, so the rows that
        // miss expect the order's own price, 10.
        EXPECT_FLOAT_EQ(type->executionPriceExpression()->floatValueForDictionary(d), c.fill) << c.what;
        EXPECT_EQ(type->order(), c.order) << c.what;
        // The limit and stop rows pass 3 as their time, yet the type reports DuringDay; only the
        // market orders keep the time they were given.
        EXPECT_EQ(type->timeOfTrade(), c.order == Order::Market ? c.time : TimeOfTrade::DuringDay) << c.what;
    }
}

TEST(OrderType, FactoryRefusesBadCodes)
{
    const OrderTypeFactory factory;
    try {
        factory.orderType(3, 0, expr::Literal::literalWithFloat(1), true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("InvalidEnumeratorException"));
        EXPECT_EQ(e.reason(), QStringLiteral("An invalid order type was passed to the OrderTypeFactory"));
    }
    try {
        factory.orderType(0, 3, nullptr, true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("InvalidType"));
        EXPECT_EQ(e.reason(), QStringLiteral("Can't execute market order at non-specific time"));
    }
    // GT yields a boolean, which cannot serve as an order's price.
    EXPECT_THROW(factory.orderType(2, 3, test::parse("GT(1, 2)"), true), InternalInconsistency);
}

TEST(OrderType, RequiredDays)
{
    const OrderTypeFactory factory;
    // Yesterday's close is enough to place the limit order, but its outcome also depends on the
    // prices of the day itself, so that range ends at 0.
    const auto limit = factory.orderType(Order::Limit, 3, test::parse("Close(-1)"), true);
    EXPECT_EQ(limit->firstDayOfRequiredDataForOrderPlacement(), -1);
    EXPECT_EQ(limit->lastDayOfRequiredDataForOrderPlacement(), -1);
    EXPECT_EQ(limit->firstDayOfRequiredDataForOrderOutcomeEvaluation(), -1);
    EXPECT_EQ(limit->lastDayOfRequiredDataForOrderOutcomeEvaluation(), 0);
    // A market order leaves its price expression out of both ranges: Close(-5) does not pull the
    // first day back to -5.
    const auto market = factory.orderType(Order::Market, 0, test::parse("Close(-5)"), true);
    EXPECT_EQ(market->firstDayOfRequiredDataForOrderPlacement(), expr::TIME_INDEPENDENT);
    EXPECT_EQ(market->firstDayOfRequiredDataForOrderOutcomeEvaluation(), 0);
    EXPECT_EQ(market->lastDayOfRequiredDataForOrderOutcomeEvaluation(), 0);
}
