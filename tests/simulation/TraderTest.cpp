/*
 * Checks how a Trader turns a signal into a change of a TradingAccount's balance and share count,
 * and how it values an account. The trader itself is const: the signal, specifications, account,
 * price set and day index go into each call, the account takes the result, and a notification from
 * the default center reports a completed trade. One table covers trades and refusals, a second
 * test follows the notification's contents, and the last one values an account against several
 * price sets.
 */
#include "foundation/NotificationCenter.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/Trader.h"

#include <gtest/gtest.h>
#include <optional>

using namespace qv;
using namespace qv::sim;
using marketdata::PriceDataEntry;
using marketdata::PriceDataSet;
using marketdata::Stock;

namespace {
const Stock aaa(QStringLiteral("AAA"));

PriceDataSet twoDays()
{
    PriceDataSet set(aaa, std::nullopt, std::nullopt);
    set.addDataEntry(PriceDataEntry(midnight(2005, 1, 3), 30, 31, 29, 30, 100));
    set.addDataEntry(PriceDataEntry(midnight(2005, 1, 4), 31, 32, 30, 31, 100));
    return set;
}

// Each limit has an amount and a separate switch, so a row can carry a limit that must be ignored:
// a minimum of 500 with the switch off still lets 200 be spent.
TradingSpecs specs(float max, bool maxOn, float min, bool minOn, float commission)
{
    TradingSpecs s;
    s.setMaximumSinglePurchase(max);
    s.setIsMaxPurchaseLimit(maxOn);
    s.setMinimumSinglePurchase(min);
    s.setIsMinPurchaseLimit(minOn);
    s.setCommission(commission);
    return s;
}
}  // namespace

TEST(Trader, TradesUnderCommissionAndLimits)
{
    struct Case {
        const char* what;
        TradingSpecs specs;
        float balance;
        uint32_t held;
        TradeSignal signal;
        bool trades;
        float balanceAfter;
        uint32_t heldAfter;
    };
    // The first buy takes 166 shares: 166 * 30 + 10 = 4990, within the limit of 5000, while 167
    // would cost 5020. That leaves 10000 - 4990 = 5010, and the sale in the next row gives 5010 +
    // 166 * 31 - 10 = 10146. Rows that must not trade repeat their starting balance and shares as
    // the expected result.
    const Case cases[] = {
        {"buy sized after the commission", specs(5000, true, 1000, true, 10), 10000, 0, BuySignal(aaa, 30, -1, 0, 0, 1), true, 5010, 166},
        {"sell all", specs(5000, true, 1000, true, 10), 5010, 166, SellSignal(aaa, 31, -1, 0, 1, 1), true, 10146, 0},
        {"new specifications allow no buy", TradingSpecs(), 10000, 0, BuySignal(aaa, 30, -1, 0, 0, 1), false, 10000, 0},
        {"less than one share", specs(5000, false, 0, false, 10), 35, 0, BuySignal(aaa, 30, -1, 0, 0, 1), false, 35, 0},
        {"below the minimum", specs(0, false, 500, true, 0), 200, 0, BuySignal(aaa, 100, -1, 0, 0, 1), false, 200, 0},
        {"minimum off", specs(0, false, 500, false, 0), 200, 0, BuySignal(aaa, 100, -1, 0, 0, 1), true, 0, 2},
        {"sell with no shares", specs(0, false, 0, false, 0), 100, 0, SellSignal(aaa, 30, -1, 0, 0, 1), false, 100, 0},
        {"proceeds below the commission", specs(0, false, 0, false, 10), 0, 1, SellSignal(aaa, 5, -1, 0, 0, 1), false, 0, 1},
        {"proceeds cover the commission", specs(0, false, 0, false, 10), 0, 1, SellSignal(aaa, 15, -1, 0, 0, 1), true, 5, 0},
        {"not executed", specs(5000, true, 0, false, 10), 10000, 0, BuySignal(aaa, 30, 30, 2, 3, 2), false, 10000, 0},
        {"buy at price zero", specs(5000, true, 0, false, 10), 10000, 0, BuySignal(aaa, 0, -1, 0, 0, 1), false, 10000, 0},
        {"hold", specs(5000, true, 0, false, 10), 10000, 3, HoldSignal(aaa, 0, -1, 3, 2, 1), false, 10000, 3},
    };
    const PriceDataSet set = twoDays();
    const Trader trader;
    for (const Case& c : cases) {
        // A new account for every row keeps one row's trade from changing the next row's start.
        TradingAccount account;
        account.setBalance(c.balance);
        account.forStockSetSharesOwned(aaa, c.held);
        int posted = 0;
        // Only trades of this row's account are counted. The registration is declared after the
        // counter and the account, so it is destroyed before them.
        ObserverRegistration reg(NotificationCenter::defaultCenter(), TraderDidMakeTrade, &account,
                                 [&](const Notification&) { ++posted; });
        // The price set is passed at day 0 for every row. The sale at 31 shows that the signal's
        // price counts, as the closing price of that day is 30.
        EXPECT_EQ(trader.makeTradeForSignal(c.signal, c.specs, account, set, 0), c.trades) << c.what;
        EXPECT_FLOAT_EQ(account.balance(), c.balanceAfter) << c.what;
        EXPECT_EQ(account.sharesInStock(aaa), c.heldAfter) << c.what;
        EXPECT_EQ(posted, c.trades ? 1 : 0) << c.what;
        // Selling out must remove the stock's entry from the dictionary, not leave it there with
        // zero shares.
        if (c.heldAfter == 0) { EXPECT_FALSE(account.sharesOwnedPerStockDictionary().contains(aaa)) << c.what; }
    }
}

TEST(Trader, PostsTheTradeWithItsUserInformation)
{
    const PriceDataSet set = twoDays();
    const Trader trader;
    TradingAccount account;
    account.setBalance(10000);
    const void* object = nullptr;
    std::optional<TradeInfo> info;
    // A null object accepts trades of any account, so the test can see which object the
    // notification carries. The trade information is copied out because it is read after the
    // handler has returned.
    ObserverRegistration reg(NotificationCenter::defaultCenter(), TraderDidMakeTrade, nullptr, [&](const Notification& n) {
        object = n.object;
        info = *TradeInfo::of(n);
    });
    ASSERT_TRUE(trader.makeTradeForSignal(BuySignal(aaa, 30, -1, 0, 0, 1), specs(5000, true, 1000, true, 10), account, set, 1));
    EXPECT_EQ(object, &account);
    ASSERT_TRUE(info);
    EXPECT_EQ(TradeInfo::keys(), QStringList({"SNTrader", "SNAccount", "SNStock", "SNPrice", "SNPriceDataSet",
                                              "SNCommission", "SNDayIndex", "SNChangeNumberShares"}));
    EXPECT_EQ(info->trader, &trader);
    EXPECT_EQ(info->account, &account);
    EXPECT_EQ(info->stock, aaa);
    EXPECT_EQ(info->price, 30.0f);
    EXPECT_EQ(info->priceDataSet, &set);
    EXPECT_EQ(info->commission, 10.0f);
    EXPECT_EQ(info->dayIndex, 1);
    EXPECT_EQ(info->changeNumberShares, 166);

    // A second trade of the same trader reaches an observer that came after the first.
    int later = 0;
    ObserverRegistration second(NotificationCenter::defaultCenter(), TraderDidMakeTrade, &account,
                                [&](const Notification&) { ++later; });
    // Sells the 166 shares left by the first trade. The first observer is still registered and
    // overwrites info, hence the negative share change below.
    ASSERT_TRUE(trader.makeTradeForSignal(SellSignal(aaa, 31, -1, 0, 1, 1), specs(5000, true, 0, false, 10), account, set, 1));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(info->changeNumberShares, -166);
}

TEST(Trader, ValuesAnAccountAtTheClose)
{
    const PriceDataSet set = twoDays();
    // The account holds no BBB, so valuing it must skip this set, which has nothing at index 1.
    PriceDataSet other(Stock(QStringLiteral("BBB")), std::nullopt, std::nullopt);  // no entries at all
    TradingAccount account;
    account.setBalance(100);
    account.forStockSetSharesOwned(aaa, 10);
    const Trader trader;
    EXPECT_FLOAT_EQ(trader.valueOfAccount(account, {&other, &set}, 1), 100 + 10 * 31);
    account.forStockSetSharesOwned(aaa, 0);
    EXPECT_FLOAT_EQ(trader.valueOfAccount(account, {&set}, 5), 100);  // not read, so no range error
}
