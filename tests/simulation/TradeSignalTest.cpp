/*
 * Checks how a trade signal prints itself, maps itself to a transaction type and turns cash and
 * held shares into a trade. The text and trade checks run over tables that pair a signal with its
 * expected result. The signal arguments run stock, trade price, order price, order type, time of
 * trade and outcome, and the later tests pass the last three as bare integers. Bad input is
 * checked through a helper that compares the name and reason of the exception.
 */
#include "foundation/Exception.h"
#include "simulation/MoneyFormat.h"
#include "simulation/TradeSignal.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;

namespace {
const marketdata::Stock ibm(QStringLiteral("IBM"));
}

TEST(TradeSignal, TitlesAndDescriptions)
{
    // The signals are stored by value as TradeSignal, so their texts can depend only on what that
    // type itself holds.
    struct Case { TradeSignal signal; const char* title; const char* description; };
    // Market orders put the order type first and name the time of trade, while limit and stop
    // orders put the side first and show the order price, not the trade price. Amounts below one
    // lose their leading zero, so 0.5 gives .50, but zero itself stays 0.00.
    const Case cases[] = {
        {SellSignal(ibm, 12, 12, Order::Stop, TimeOfTrade::DuringDay, OrderOutcome::Executed), "Sell-Stop", "Sell-Stop at 12.00"},
        {BuySignal(ibm, 0, 1234.5f, Order::Limit, TimeOfTrade::DuringDay, OrderOutcome::NotExecuted), "Buy-Limit", "Buy-Limit at 1,234.50"},
        {BuySignal(ibm, 10, -1, Order::Market, TimeOfTrade::AtOpen, OrderOutcome::Executed), "Market-Buy", "Market-Buy at open of trading"},
        {SellSignal(ibm, 10, -1, Order::Market, TimeOfTrade::AtClose, OrderOutcome::Executed), "Market-Sell", "Market-Sell at close of trading"},
        {HoldSignal(ibm, 0, 55, Order::None, TimeOfTrade::None, OrderOutcome::Executed), "Hold", "Hold"},
        {BuySignal(ibm, 0, 1234567.25f, Order::Stop, TimeOfTrade::DuringDay, OrderOutcome::Undetermined), "Buy-Stop", "Buy-Stop at 1,234,567.25"},
        {BuySignal(ibm, 0, 0.5f, Order::Limit, TimeOfTrade::DuringDay, OrderOutcome::Undetermined), "Buy-Limit", "Buy-Limit at .50"},
        {BuySignal(ibm, 0, 0, Order::Limit, TimeOfTrade::DuringDay, OrderOutcome::Undetermined), "Buy-Limit", "Buy-Limit at 0.00"},
        {BuySignal(ibm, 0, INFINITY, Order::Limit, TimeOfTrade::DuringDay, OrderOutcome::NotExecuted), "Buy-Limit", "Buy-Limit at inf"},
        {SellSignal(ibm, 0, -INFINITY, Order::Stop, TimeOfTrade::DuringDay, OrderOutcome::NotExecuted), "Sell-Stop", "Sell-Stop at -inf"},
        {BuySignal(ibm, 0, NAN, Order::Stop, TimeOfTrade::DuringDay, OrderOutcome::NotExecuted), "Buy-Stop", "Buy-Stop at nan"},
        {SellSignal(ibm, 0, -0.5f, Order::Limit, TimeOfTrade::DuringDay, OrderOutcome::NotExecuted), "Sell-Limit", "Sell-Limit at -.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.signal.signalTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(c.signal.signalDescription(), QString::fromLatin1(c.description));
    }
    EXPECT_EQ(formatMoney(-1234.5), QStringLiteral("-1,234.50"));
}

TEST(TradeSignal, TransactionTypesNumberBuyAndHoldApartFromRuleTypes)
{
    // Transaction types are hold 0, buy 1 and sell 2, whereas rule types are buy 0, hold 1 and
    // sell 2. Only sell has the same number in both, so the two must not be interchanged.
    EXPECT_EQ(BuySignal(ibm, 1, -1, 0, 0, 1).transactionType(), 1);
    EXPECT_EQ(SellSignal(ibm, 1, -1, 0, 0, 1).transactionType(), 2);
    EXPECT_EQ(HoldSignal(ibm, 0, -1, 3, 2, 1).transactionType(), 0);
    EXPECT_FALSE(HoldSignal(ibm, 0, -1, 3, 2, 1).signalGeneratesOrder());
    const TradeSignal plain;
    EXPECT_EQ(plain.order(), Order::None);
    EXPECT_EQ(plain.timeOfTrade(), TimeOfTrade::None);
    EXPECT_EQ(plain.orderOutcome(), OrderOutcome::Undetermined);
    // A default signal is neither buy, sell nor hold, so it has no transaction type to return.
    EXPECT_THROW(plain.transactionType(), InternalInconsistency);
}

TEST(TradeSignal, BadCodesAndPricesFail)
{
    // The exception name must match exactly and the reason only in part. A call that returns
    // normally is recorded as a failure, and the remaining checks still run.
    const auto expectName = [](const std::function<void()>& f, const char* name, const char* reason) {
        try {
            f();
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), QString::fromLatin1(name));
            EXPECT_TRUE(e.reason().contains(QString::fromLatin1(reason))) << e.reason().toStdString();
        }
    };
    expectName([] { BuySignal(ibm, 1, 1, 7, 0, 1).signalTitle(); }, "InvalidEnumeratorException",
               "An invalid order type was encountered in TradeSignal");
    expectName([] { BuySignal(ibm, 1, 1, 0, 4, 1).signalDescription(); }, "InvalidEnumeratorException",
               "An invalid time of trade was encountered in TradeSignal");
    // Building the signal is enough to fail here, while the two checks above also ask for its
    // text.
    expectName([] { BuySignal(ibm, -0.01f, 1, 0, 0, 1); }, "NSInternalInconsistencyException",
               "An attempt to set a negative price was made");
    // NaN compares false with everything, so a plain test for a price below zero would let it
    // through.
    expectName([] { BuySignal(ibm, NAN, 1, 0, 0, 1); }, "NSInternalInconsistencyException",
               "An attempt to set a negative price was made");
    float c;
    int32_t s;
    expectName([&] { HoldSignal(ibm, 0, 0, 3, 2, 1).forAvailableCash(-1, 0, &c, &s); },
               "NSInternalInconsistencyException", "A cash amount was negative.");
}

TEST(TradeSignal, CashAndShareChanges)
{
    struct Case { TradeSignal signal; float cash; uint32_t held; float cashChange; int32_t shareChange; };
    // A buy takes as many whole shares as the cash covers: 1000 / 30 gives 33 shares for 990. A
    // sale gives up the whole holding: 10 shares at 12.5 bring 125. The rows with outcome 2 or 0
    // change nothing. In the last row 1e30 / 0.001 exceeds an int32_t, so the count stops at
    // 2147483520, the largest float below 2^31; the row before it has a quotient of 1e60, which no
    // float can hold, and buys nothing.
    const Case cases[] = {
        {BuySignal(ibm, 30, -1, 0, 0, 1), 1000, 0, -990, 33},
        {BuySignal(ibm, 1001, -1, 0, 0, 1), 1000, 0, 0, 0},
        {SellSignal(ibm, 12.5f, -1, 0, 1, 1), 0, 10, 125, -10},
        {SellSignal(ibm, 12.5f, -1, 0, 1, 1), 500, 0, 0, 0},
        {BuySignal(ibm, 30, 30, 2, 3, 2), 1000, 0, 0, 0},
        {SellSignal(ibm, 30, 30, 1, 3, 0), 1000, 5, 0, 0},
        {HoldSignal(ibm, 0, -1, 3, 2, 1), 1000, 5, 0, 0},
        {BuySignal(ibm, 0, -1, 0, 0, 1), 1000, 0, 0, 0},       // a zero price buys nothing
        {BuySignal(ibm, 1e-30f, -1, 0, 0, 1), 1e30f, 0, 0, 0},  // nor does a vanishing one
        {BuySignal(ibm, 0.001f, -1, 0, 0, 1), 1e30f, 0, -2147483520.0f * 0.001f, 2147483520},
    };
    for (const Case& c : cases) {
        // Starts from a value no row expects, so a call that leaves an output unwritten is noticed
        // even where the expected change is 0.
        float dc = -7;
        int32_t ds = -7;
        c.signal.forAvailableCash(c.cash, c.held, &dc, &ds);
        EXPECT_EQ(ds, c.shareChange) << c.signal.signalDescription().toStdString() << " cash " << c.cash;
        // The cash change is a rounded float product and is compared with a tolerance, while the
        // share count must be exact.
        EXPECT_FLOAT_EQ(dc, c.cashChange) << c.signal.signalDescription().toStdString();
    }
}
