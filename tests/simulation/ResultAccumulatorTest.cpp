// The result accumulators, driven by the notifications of hand-made runs and of real ones.
#include "SimulationTestSupport.h"

#include "foundation/Archivable.h"
#include "foundation/Exception.h"
#include "simulation/SignalRule.h"
#include "simulation/SimulatingAnalyzer.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/Trader.h"
#include "simulation/accumulators/ResultAccumulator.h"

#include <QDateTime>
#include <bit>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;

namespace {

// Makes an accumulator from its class name, without an account. An unknown name records a test
// failure and gives null.
std::unique_ptr<ResultAccumulator> make(const QString& className, bool retained = false)
{
    const ResultAccumulatorClass* cls = ResultAccumulatorClass::named(className);
    EXPECT_TRUE(cls) << className.toStdString();
    return cls ? cls->resultAccumulatorWithIntermediateResultsRetained(retained) : nullptr;
}

// Posts the notifications of one pair by hand. Every close of its set is 1, so the account's
// value at a close is its balance plus its shares.
class HandRun {
public:
    // The default of 64 closes leaves room for more days than any run here that relies on it. The
    // user information holds a plain pointer to this object's own trader, so a HandRun has to stay
    // where it was built; a copy would still point at the trader of the first one.
    explicit HandRun(float balance, std::vector<float> closes = std::vector<float>(64, 1.0f),
                     const QString& ticker = QStringLiteral("AAA"))
        : set_(test::setOfCloses(closes, ticker)), account_(std::make_shared<TradingAccount>())
    {
        account_->setBalance(balance);
        info_.trader = &trader_;
        info_.strategy = test::strategy(QStringLiteral("S"), {});
        info_.priceDataSet = set_;
        info_.account = account_;
    }

    const std::shared_ptr<TradingAccount>& account() const { return account_; }
    const marketdata::PriceDataSetPtr& set() const { return set_; }
    // Open to changes so that a test can take away the strategy or swap the price set. Do this
    // before begin(), as accumulators read the information when a notification arrives.
    SimulationUserInfo& info() { return info_; }

    // Makes an accumulator and ties it to this run's account, which is what subscribes it. Call it
    // before begin(), or the accumulator misses its starting value.
    std::unique_ptr<ResultAccumulator> add(const QString& className, bool retained = false)
    {
        auto a = make(className, retained);
        a->setAccount(account_);
        return a;
    }

    void begin() { post(TradeSimulationDidBegin); }
    // One simulated day whose close values the account at the given value.
    void day(float value)
    {
        // With every close at 1, each share counts as 1 of the account's value. An account holding
        // 100 shares that should be worth 1100 therefore gets a balance of 1000.
        account_->setBalance(value - static_cast<float>(account_->sharesInStock(set_->stock())));
        endDay();
    }
    // Closes the current day with whatever balance and shares the account has now. Hand-made runs
    // count their days from 0, so the first call reports the first entry of the set.
    void endDay()
    {
        info_.dayIndex = day_++;
        post(TradingDayDidEnd);
    }
    // A trade that leaves the given shares and account value at the day's close.
    void trade(uint32_t sharesAfter, float valueAfter)
    {
        // The change has to be taken before the new holding is stored, or it would come out as 0.
        // Going from 100 shares to 60 gives -40, and a value of 1000 then means a balance of 940.
        const int32_t change = static_cast<int32_t>(sharesAfter) - static_cast<int32_t>(account_->sharesInStock(set_->stock()));
        account_->forStockSetSharesOwned(set_->stock(), sharesAfter);
        account_->setBalance(valueAfter - static_cast<float>(sharesAfter));
        // The trade carries the day that the next endDay() will close, so a test calls trade()
        // first and endDay() after it. The structure lives on the stack and is handed over by
        // address, which makes it valid for observers only while the post lasts.
        const TradeInfo trade{&trader_, account_.get(), set_->stock(), 1.0f, set_.get(), 0.0f, day_, change};
        NotificationCenter::defaultCenter().post(Notification{TraderDidMakeTrade, account_.get(), {}, &trade});
    }
    void signal(const TradeSignal& signal)
    {
        // The signal is lent for the length of the post. Clearing the pointer afterwards keeps the
        // later day-end notifications from carrying the address of a temporary that is gone.
        info_.signal = &signal;
        post(TradeSignalWasGenerated);
        info_.signal = nullptr;
    }

private:
    // The account is passed as the sender, and accumulators select their notifications by it. That
    // is how several runs can share the default notification center.
    void post(const QString& name) { NotificationCenter::defaultCenter().post(Notification{name, account_.get(), {}, &info_}); }

    Trader trader_;
    marketdata::PriceDataSetPtr set_;
    std::shared_ptr<TradingAccount> account_;
    SimulationUserInfo info_;
    // Index of the day now in progress, raised as each day is closed.
    int32_t day_ = 0;
};

// Values compared by type and, for floats, to the bit.
bool identical(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId()) return false;
    // Comparing bits is stricter than ==, which treats 0 and -0 as equal, and it lets a NaN match
    // the same NaN.
    if (a.typeId() == QMetaType::Float) return std::bit_cast<uint32_t>(a.toFloat()) == std::bit_cast<uint32_t>(b.toFloat());
    // The types already agree here, but a null marker is recognised by its own test instead of
    // being left to QVariant's comparison.
    if (isNullMarker(a)) return isNullMarker(b);
    return a == b;
}

// Joins the values with single spaces. A null marker reads "null", while a value without text
// leaves an empty part, so two adjacent spaces, or one at the very start, stand for an empty
// result in the strings expected below.
std::string text(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& v : values) parts << (isNullMarker(v) ? QStringLiteral("null") : v.toString());
    return parts.join(u' ').toStdString();
}

}  // namespace

TEST(ResultAccumulatorClass, EveryClassIsMadeByNameWithItsIdentifierAndFormatter)
{
    using K = ResultFormatter::Kind;
    struct Row {
        const char* className;
        const char* identifier;
        // Left empty for results that are plain text and have no formatter.
        std::optional<K> formatter;
    };
    // The order matters: it must equal the summary, performance and per-day class names strung
    // together, in that sequence. Later tests rely on the same order when they pick the buys by
    // position 8.
    const Row rows[] = {
        {"MaxValueResultAccumulator", "Max. value", K::Money},
        {"MinValueResultAccumulator", "Min. value", K::Money},
        {"TotalValueResultAccumulator", "Total value", K::Money},
        {"BalanceResultAccumulator", "Balance", K::Money},
        {"StartDateResultAccumulator", "Start date", K::Date},
        {"FinishDateResultAccumulator", "Finish date", K::Date},
        {"StrategyNameResultAccumulator", "Strategy", std::nullopt},
        {"StockNameResultAccumulator", "Stock", std::nullopt},
        {"BuysResultAccumulator", "Buys", K::Integer},
        {"SellsResultAccumulator", "Sells", K::Integer},
        {"DayLossResultAccumulator", "Day loss", K::ExtremePercentage},
        {"DayGainResultAccumulator", "Day gain", K::ExtremePercentage},
        {"ContinuousLossResultAccumulator", "Cont. loss", K::ExtremePercentage},
        {"ContinuousGainResultAccumulator", "Cont. gain", K::ExtremePercentage},
        {"PercentageWinningTradesResultAccumulator", "% Winning Trades", K::PerformancePercentage},
        {"AverageWinningTradeResultAccumulator", "% Avg. Win", K::PerformancePercentage},
        {"AverageLosingTradeResultAccumulator", "% Avg. Loss", K::PerformancePercentage},
        {"StandardDeviationLosingTradeResultAccumulator", "% Standard Dev. Loss", K::PerformancePercentage},
        {"StandardDeviationWinningTradeResultAccumulator", "% Standard Dev. Win", K::PerformancePercentage},
        {"DateResultAccumulator", "Date", K::Date},
        {"ClosePriceResultAccumulator", "Close", K::Money},
        {"HighPriceResultAccumulator", "High", K::Money},
        {"LowPriceResultAccumulator", "Low", K::Money},
        {"OpenPriceResultAccumulator", "Open", K::Money},
        {"VolumeResultAccumulator", "Volume", K::Volume},
        {"ChangeInSharesResultAccumulator", "Shares Bought", K::ShareChange},
        {"SharesOwnedResultAccumulator", "Shares Owned", K::Integer},
        {"PercentPriceChangeResultAccumulator", "% Price Change", K::ChangePercentage},
        {"PercentValueChangeResultAccumulator", "% Value Change", K::ChangePercentage},
        {"SignalResultAccumulator", "Signal", std::nullopt},
        {"SignalTransactionResultAccumulator", "Signal Transaction Type", std::nullopt},
    };
    QStringList listed = ResultAccumulatorClass::summaryClassNames() + ResultAccumulatorClass::performanceClassNames() +
                         ResultAccumulatorClass::perDayClassNames();
    QStringList expected;
    for (const Row& r : rows) {
        expected << QLatin1String(r.className);
        const auto a = make(QLatin1String(r.className));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->accumulatorClass().className(), QLatin1String(r.className));
        EXPECT_EQ(a->resultIdentifier(), QLatin1String(r.identifier)) << r.className;
        ASSERT_EQ(a->formatter() != nullptr, r.formatter.has_value()) << r.className;
        if (r.formatter) { EXPECT_EQ(a->formatter()->kind(), *r.formatter) << r.className; }
        // One formatter per class, shared by its instances.
        EXPECT_EQ(a->formatter(), make(QLatin1String(r.className))->formatter()) << r.className;
        // Before a run has begun there is no result at all, which differs from a result that is
        // the null marker.
        EXPECT_FALSE(a->latestResult().isValid());
    }
    EXPECT_EQ(listed, expected);
    // The first and last of the performance classes share one formatter object, so sharing reaches
    // across classes as well as instances.
    EXPECT_EQ(make(QStringLiteral("PercentageWinningTradesResultAccumulator"))->formatter(),
              make(QStringLiteral("StandardDeviationWinningTradeResultAccumulator"))->formatter());
    // These two names are not available through the lookup by name, so asking for them gives null
    // instead of an accumulator.
    EXPECT_EQ(ResultAccumulatorClass::named(QStringLiteral("PerformanceResultAccumulator")), nullptr);
    EXPECT_EQ(ResultAccumulatorClass::named(QStringLiteral("ResultAccumulator")), nullptr);
}

TEST(SummaryResultAccumulators, FollowTheAccountValueAtEveryClose)
{
    struct Row {
        const char* what;
        float balance;
        std::vector<float> values;  // at the closes of the simulated days
        std::map<QString, float> expected;
    };
    // Losses are expected as positive percentages. In the first row 1000 to 1100 gains 10%, 1100
    // to 990 loses 10%, and the last rise is smaller at 5.6%. Two falling days from 1000 to 950 to
    // 900 make one continuous loss of 10%, though the larger single day loses 5.26%. When a flat
    // day separates the falls, the run restarts at 950 and that same 5.26% is the longest loss.
    // With no closes at all, the maximum stays at 0 while the minimum is the starting balance.
    const Row rows[] = {
        {"rise, fall, rise", 1000, {1100, 990, 1045},
         {{"MaxValueResultAccumulator", 1100}, {"MinValueResultAccumulator", 990}, {"TotalValueResultAccumulator", 1045},
          {"BalanceResultAccumulator", 1045}, {"DayGainResultAccumulator", 10}, {"DayLossResultAccumulator", 10},
          {"ContinuousLossResultAccumulator", 10}, {"ContinuousGainResultAccumulator", 10}}},
        {"two falling days", 1000, {950, 900, 1000},
         {{"ContinuousLossResultAccumulator", 10}, {"DayLossResultAccumulator", 5.26315784f},
          {"MinValueResultAccumulator", 900}, {"DayGainResultAccumulator", 11.1111107f}}},
        {"a flat day ends a run", 1000, {950, 950, 900, 1050, 1050, 1100},
         {{"ContinuousLossResultAccumulator", 5.26315784f}, {"ContinuousGainResultAccumulator", 16.666666f},
          {"DayGainResultAccumulator", 16.666666f}}},
        {"no simulated day", 1000, {},
         {{"MaxValueResultAccumulator", 0}, {"MinValueResultAccumulator", 1000}, {"TotalValueResultAccumulator", 1000},
          {"BalanceResultAccumulator", 1000}, {"DayLossResultAccumulator", 0}, {"ContinuousGainResultAccumulator", 0}}},
        {"the maximum counts only closes", 1000, {900, 950},
         {{"MaxValueResultAccumulator", 950}, {"MinValueResultAccumulator", 900}}},
        {"the minimum counts the starting balance", 1000, {1100, 1200}, {{"MinValueResultAccumulator", 1000}}},
        {"an account worth nothing", 0, {0, 0, 0},
         {{"DayLossResultAccumulator", 0}, {"DayGainResultAccumulator", 0}, {"ContinuousLossResultAccumulator", 0},
          {"ContinuousGainResultAccumulator", 0}, {"MaxValueResultAccumulator", 0}}},
    };
    for (const Row& r : rows) {
        HandRun run(r.balance);
        std::map<QString, std::unique_ptr<ResultAccumulator>> accumulators;
        // One accumulator for each expected value, all attached before the run begins and all
        // retaining their lists, so the number of stored values can be checked too.
        for (const auto& [name, value] : r.expected) accumulators[name] = run.add(name, true);
        run.begin();
        for (float v : r.values) run.day(v);
        for (const auto& [name, value] : r.expected) {
            const ResultAccumulator& a = *accumulators[name];
            // The type is checked by itself because toFloat() would also convert an integer or a
            // double without complaint.
            EXPECT_EQ(a.latestResult().typeId(), QMetaType::Float) << r.what << ' ' << name.toStdString();
            EXPECT_FLOAT_EQ(a.latestResult().toFloat(), value) << r.what << ' ' << name.toStdString();
            // The one extra value is stored when the simulation begins, before any day has ended.
            // A run without days therefore has a list of one.
            EXPECT_EQ(a.intermediateResultsArray()->size(), qsizetype(r.values.size() + 1)) << r.what;
        }
    }
}

TEST(SummaryResultAccumulators, DatesNamesAndTradeCounts)
{
    // This run closes four days of a set that has 64 entries, so the checks on the dates can tell
    // the ends of the set from the ends of the run.
    HandRun run(1000);
    const auto start = run.add(QStringLiteral("StartDateResultAccumulator"));
    const auto finish = run.add(QStringLiteral("FinishDateResultAccumulator"));
    const auto strategy = run.add(QStringLiteral("StrategyNameResultAccumulator"));
    const auto stock = run.add(QStringLiteral("StockNameResultAccumulator"));
    const auto buys = run.add(QStringLiteral("BuysResultAccumulator"), true);
    const auto sells = run.add(QStringLiteral("SellsResultAccumulator"), true);
    run.begin();
    // The account buys 100 shares, sells 40, rests for a day and sells the remaining 60.
    run.trade(100, 1000);
    run.endDay();
    run.trade(60, 1000);
    run.endDay();
    run.endDay();
    run.trade(0, 1000);
    run.endDay();
    EXPECT_EQ(start->latestResult().toDateTime(), run.set()->firstDateInSet());
    // The finish date is that of the last entry in the set, even though only four days were
    // closed.
    EXPECT_EQ(finish->latestResult().toDateTime(), run.set()->lastDateInSet());
    EXPECT_EQ(start->latestResultText(), QStringLiteral("01/03/05"));
    EXPECT_EQ(strategy->latestResult(), QVariant(QStringLiteral("S")));
    EXPECT_EQ(stock->latestResult(), QVariant(QStringLiteral("AAA")));
    // Each list opens with the count at the start, and a day without a trade repeats the count
    // before it. Both the partial sale on the second day and the final one on the fourth count as
    // sells.
    EXPECT_EQ(text(buys->allResults()), "0 1 1 1 1");
    EXPECT_EQ(text(sells->allResults()), "0 0 1 1 2");
    EXPECT_EQ(buys->latestResult().typeId(), QMetaType::UInt);

    // Without a strategy or a ticker the names are the null marker.
    HandRun bare(1000, {1, 2}, QString());
    // The strategy is removed before the run begins, because the name is taken from the user
    // information at that moment. The empty ticker was already given to the set.
    bare.info().strategy.reset();
    const auto noStrategy = bare.add(QStringLiteral("StrategyNameResultAccumulator"));
    const auto noStock = bare.add(QStringLiteral("StockNameResultAccumulator"));
    bare.begin();
    EXPECT_TRUE(isNullMarker(noStrategy->latestResult()));
    EXPECT_TRUE(isNullMarker(noStock->latestResult()));
    // The null marker has no text of its own to show, so it is displayed as an empty string.
    EXPECT_EQ(noStock->latestResultText(), QString());
}

TEST(PerformanceResultAccumulators, CountClosedPositions)
{
    // The state after one trade: the shares then held and the account's value at that day's close.
    struct Trade {
        uint32_t sharesAfter;
        float valueAfter;
    };
    struct Row {
        const char* what;
        std::vector<Trade> trades;
        float winning, averageWin, averageLoss, deviationLoss, deviationWin;
    };
    // A position opens when shares are first bought and closes when none are left; its result
    // compares the account's value at those two points. Opened at 1000 and closed at 1200, it wins
    // 20%, whatever was bought or sold in between. Gains of 10% and 20% average 15 and deviate by
    // 5, the spread divided by the full number of trades, not by one less. A tie goes into the
    // losses with 0 and so halves the winning percentage in its row. A position still open at the
    // end is left out.
    const Row rows[] = {
        {"a win", {{100, 1000}, {0, 1100}}, 100, 10, 0, 0, 0},
        {"a win and a loss", {{100, 1000}, {0, 1100}, {50, 1100}, {0, 1045}}, 50, 10, 5, 0, 0},
        {"a tie is a loss of 0", {{100, 1000}, {0, 1000}, {100, 1000}, {0, 1100}}, 50, 10, 0, 0, 0},
        {"adding and selling part close nothing", {{100, 1000}, {150, 1010}, {120, 1005}}, 0, 0, 0, 0, 0},
        {"the last sale closes", {{100, 1000}, {150, 1010}, {120, 1005}, {0, 1200}}, 100, 20, 0, 0, 0},
        {"two wins", {{100, 1000}, {0, 1100}, {100, 1100}, {0, 1320}}, 100, 15, 0, 0, 5},
        {"two losses", {{100, 1000}, {0, 900}, {100, 900}, {0, 720}}, 0, 0, 15, 5, 0},
        {"a position open at the end", {{100, 1000}, {0, 1100}, {100, 1100}}, 100, 10, 0, 0, 0},
    };
    const QStringList names = ResultAccumulatorClass::performanceClassNames();
    for (const Row& r : rows) {
        HandRun run(1000);
        std::vector<std::unique_ptr<ResultAccumulator>> accumulators;
        // All five accumulators watch the same run, so each row checks that they agree on which
        // trades have closed.
        for (const QString& name : names) accumulators.push_back(run.add(name, true));
        run.begin();
        for (const Trade& t : r.trades) {
            run.trade(t.sharesAfter, t.valueAfter);
            run.endDay();
        }
        // Listed in the order of the performance class names, since the loop below pairs them by
        // index.
        const float expected[] = {r.winning, r.averageWin, r.averageLoss, r.deviationLoss, r.deviationWin};
        for (size_t i = 0; i < accumulators.size(); ++i) {
            // The averages and deviations go through several float operations, so a small absolute
            // tolerance is used instead of exact equality.
            EXPECT_NEAR(accumulators[i]->latestResult().toFloat(), expected[i], 1e-4) << r.what << ' ' << names[i].toStdString();
            EXPECT_EQ(accumulators[i]->intermediateResultsArray()->size(), qsizetype(r.trades.size() + 1));
        }
    }
}

TEST(PerDayResultAccumulators, OneValuePerDay)
{
    // The close of 0 in the middle is there for the percentage change, which cannot be worked out
    // from a price of 0.
    HandRun run(1000, {10, 10.5f, 0, 12, 7});
    const QStringList names = ResultAccumulatorClass::perDayClassNames();
    std::map<QString, std::unique_ptr<ResultAccumulator>> a;
    for (const QString& name : names) a[name] = run.add(name, true);
    // Shares held at the end of each of the five days. They are set on the account directly,
    // without a trade notification, so the per-day results have to get them from the account
    // itself.
    const uint32_t held[] = {0, 100, 100, 40, 0};
    run.begin();
    for (int d = 0; d < 4; ++d) {
        run.account()->forStockSetSharesOwned(run.set()->stock(), held[d]);
        // Only the second day signals a purchase; the other days of the loop signal a hold. Each
        // signal is posted before its day ends, as the signal results take their value from the
        // latest one received.
        run.signal(d == 1 ? TradeSignal(BuySignal(run.set()->stock(), 10, -1, 0, 0, 1))
                          : TradeSignal(HoldSignal(run.set()->stock(), 0, 0, 3, 2, 2)));
        run.endDay();
    }
    // The fifth day closes without a new signal, so both signal results repeat the hold of the day
    // before.
    run.account()->forStockSetSharesOwned(run.set()->stock(), held[4]);
    run.endDay();
    // The first two parts are empty: the start has no price and the first day has no earlier one.
    // From 10 to 10.5 is 5, and from 10.5 to 0 is -100. The rise from 0 to 12 has no percentage
    // and stays empty, and 12 to 7 is -41.67.
    EXPECT_EQ(text(a["PercentPriceChangeResultAccumulator"]->allResults()), "  5 -100  -41.666664123535156");
    // The differences between consecutive holdings: 100 bought on the second day, 60 sold on the
    // fourth and 40 on the fifth. The start has no change to show and is empty.
    EXPECT_EQ(text(a["ChangeInSharesResultAccumulator"]->allResults()), " 0 100 0 -60 -40");
    EXPECT_EQ(text(a["SharesOwnedResultAccumulator"]->allResults()), "0 0 100 100 40 0");
    // A price of 0 is an ordinary value here and stays distinct from the null marker of the start.
    EXPECT_EQ(text(a["ClosePriceResultAccumulator"]->allResults()), "null 10 10.5 0 12 7");
    EXPECT_EQ(text(a["SignalTransactionResultAccumulator"]->allResults()), "null 0 1 0 0 0");
    EXPECT_EQ(text(a["SignalResultAccumulator"]->allResults()), "null Hold Market-Buy at open of trading Hold Hold Hold");
    const QVariantList dates = a["DateResultAccumulator"]->allResults();
    ASSERT_EQ(dates.size(), 6);
    EXPECT_TRUE(isNullMarker(dates[0]));
    EXPECT_EQ(dates[5].toDateTime(), run.set()->lastDateInSet());
    for (const QString& name : names) EXPECT_EQ(a[name]->allResults().size(), 6) << name.toStdString();
    // The change in shares must be signed, since sales are negative, while the shares owned remain
    // unsigned.
    EXPECT_EQ(a["ChangeInSharesResultAccumulator"]->allResults()[4].typeId(), QMetaType::Int);
    EXPECT_EQ(a["SharesOwnedResultAccumulator"]->allResults()[4].typeId(), QMetaType::UInt);

    HandRun values(1000);
    const auto change = values.add(QStringLiteral("PercentValueChangeResultAccumulator"), true);
    values.begin();
    // The first day is measured against the starting balance of 1000 and gives 0; the second rises
    // from 1000 to 1100, which is 10.
    values.day(1000);
    values.day(1100);
    EXPECT_EQ(text(change->allResults()), " 0 10");

    // A volume in the hundreds of millions keeps every digit.
    auto big = std::make_shared<marketdata::PriceDataSet>(marketdata::Stock(QStringLiteral("BIG")));
    // A float would round this volume to 987654336, because floats of that size lie 64 apart. The
    // result therefore has to keep the unsigned integer.
    big->addDataEntry(marketdata::PriceDataEntry(midnight(2007, 3, 5), 1, 1, 1, 1, 987654321u));
    HandRun volume(1000);
    volume.info().priceDataSet = big;
    const auto v = volume.add(QStringLiteral("VolumeResultAccumulator"));
    volume.begin();
    volume.endDay();
    EXPECT_EQ(v->latestResult(), QVariant(987654321u));
    EXPECT_EQ(v->latestResultText(), QStringLiteral("987,654,321"));
}

// Follows one accumulator through changes of account and of the retained flag, counting stored
// values after each step. The counts build on one another, so adding or moving a begin() or
// endDay() shifts the numbers after it.
TEST(ResultAccumulator, SubscriptionsFollowTheAccountAndTheRetainedFlag)
{
    HandRun run(1000);
    auto a = run.add(QStringLiteral("StartDateResultAccumulator"));
    // Without the flag there is no list at all, which is different from an empty one.
    EXPECT_FALSE(a->intermediateResultsArray());
    a->setAccount(run.account());  // the same account again: still one subscription per name
    run.begin();
    // With nothing retained, the results consist of the latest value alone. A doubled subscription
    // would not show in this count, but it would in the lists checked further down.
    EXPECT_EQ(a->allResults().size(), 1);

    a->setIntermediateResultsRetained(true);  // an empty list, and now the days are observed too
    EXPECT_EQ(a->intermediateResultsArray()->size(), 0);
    // The second beginning stores one value and the day's end another. A start date does not
    // change from day to day, yet it is stored again so that its list lines up with those of the
    // other results.
    run.begin();
    run.endDay();
    EXPECT_EQ(a->intermediateResultsArray()->size(), 2);

    // The clone takes over the account, the class and the values stored so far, and it is
    // subscribed at once without a call to setAccount().
    const std::unique_ptr<ResultAccumulator> copy = a->clone();
    EXPECT_EQ(copy->account(), a->account());
    EXPECT_EQ(copy->accumulatorClass().className(), QStringLiteral("StartDateResultAccumulator"));
    run.endDay();
    EXPECT_EQ(a->intermediateResultsArray()->size(), 3);
    EXPECT_EQ(copy->intermediateResultsArray()->size(), 3);  // a list of its own, observing the same account
    // Emptying one list must leave the other untouched, which shows that the two are not shared.
    a->setIntermediateResultsArray(QVariantList());
    EXPECT_EQ(copy->intermediateResultsArray()->size(), 3);

    // Removing the account ends the subscriptions, so the next day's end no longer reaches this
    // accumulator and its list stays empty. The clone still observes the account and grows to 4.
    a->setAccount(nullptr);
    run.endDay();
    EXPECT_EQ(a->intermediateResultsArray()->size(), 0);

    // Another pair's account is none of its business.
    HandRun other(1000);
    other.begin();
    other.endDay();
    // The fourth value came from the day that the first run closed just above; the other run added
    // nothing.
    EXPECT_EQ(copy->intermediateResultsArray()->size(), 4);
}

TEST(ResultAccumulator, FailsLoudlyOnMisuseAndMissingData)
{
    HandRun run(1000);
    const auto max = run.add(QStringLiteral("MaxValueResultAccumulator"), true);
    try {
        // The maximum has no use for signals, so calling that handler directly raises an exception
        // naming the class and the method.
        max->signalWasGenerated(Notification{});
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("NSInvalidArgumentException"));
        EXPECT_EQ(e.reason(), QStringLiteral("MaxValueResultAccumulator does not implement signalWasGenerated:"));
    }
    EXPECT_THROW(max->storeLatestResultIfNecessary(), InternalInconsistency);  // before the run began
    // This accumulator has neither an account nor a stored result, so there is nothing to list.
    EXPECT_THROW(make(QStringLiteral("MinValueResultAccumulator"))->allResults(), InternalInconsistency);

    // The text is compared exactly. The first four classes leave their own name out of the
    // message, while the others add it at the end, so the rows cannot be built from the class name
    // alone.
    const std::pair<const char*, const char*> rows[] = {
        {"MaxValueResultAccumulator", "A userInfo value was nil in the dayDidEnd method"},
        {"MinValueResultAccumulator", "A userInfo value was nil in the dayDidEnd method"},
        {"TotalValueResultAccumulator", "A userInfo value was nil in the dayDidEnd method"},
        {"BalanceResultAccumulator", "A userInfo value was nil in the dayDidEnd method"},
        {"DayLossResultAccumulator", "A userInfo value was nil in the dayDidEnd method of DayLossResultAccumulator"},
        {"DayGainResultAccumulator", "A userInfo value was nil in the dayDidEnd method of DayGainResultAccumulator"},
        {"ContinuousLossResultAccumulator", "A userInfo value was nil in the dayDidEnd method of ContinuousLossResultAccumulator"},
        {"ContinuousGainResultAccumulator", "A userInfo value was nil in the dayDidEnd method of ContinuousGainResultAccumulator"},
        {"ClosePriceResultAccumulator", "A userInfo value was nil in the dayDidEnd method of ClosePriceResultAccumulator"},
        {"HighPriceResultAccumulator", "A userInfo value was nil in the dayDidEnd method of HighPriceResultAccumulator"},
        {"LowPriceResultAccumulator", "A userInfo value was nil in the dayDidEnd method of LowPriceResultAccumulator"},
        {"OpenPriceResultAccumulator", "A userInfo value was nil in the dayDidEnd method of OpenPriceResultAccumulator"},
        {"VolumeResultAccumulator", "A userInfo value was nil in the dayDidEnd method of VolumeResultAccumulator"},
        {"PercentPriceChangeResultAccumulator", "A userInfo value was nil in the dayDidEnd method of PercentPriceChangeResultAccumulator"},
        {"PercentValueChangeResultAccumulator", "A userInfo value was nil in the dayDidEnd method of PercentValueChangeResultAccumulator"},
    };
    for (const auto& [name, expected] : rows) {
        // A fresh run for each class keeps the accumulator that throws from being observed by the
        // next row.
        HandRun bare(1000);
        const auto a = bare.add(QLatin1String(name));
        bare.begin();
        // A day's end without the user information the analyzer hands.
        try {
            // Posting calls the observers directly, so an exception raised in an accumulator
            // travels back through this call to the test.
            NotificationCenter::defaultCenter().post(Notification{TradingDayDidEnd, bare.account().get(), {}, nullptr});
            ADD_FAILURE() << name;
        } catch (const InternalInconsistency& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(expected)) << name;
        }
    }
}

TEST(ResultAccumulators, ListsOfARealRunAreOneLongerThanItsDays)
{
    // A random walk of 40 entries gives 39 days to simulate, since the rules look one day back.
    // The two rules compare yesterday's close with its open in opposite directions, so the signals
    // alternate often.
    const auto set = test::randomWalk(40, 7, QStringLiteral("RND"));
    const auto strategy = test::strategy(QStringLiteral("Flip"), {test::rule(0, "GT(Close(-1), Open(-1))", 0, 0),
                                                                  test::rule(2, "LT(Close(-1), Open(-1))", 0, 1)});
    // With a single entry there is no earlier day to look at. The pair begins and is then aborted,
    // which leaves the value of the start alone.
    const auto tooShort = test::setOfCloses({1});
    auto account = std::make_shared<TradingAccount>();
    account->setBalance(10000);
    TradingSpecs specs;
    specs.setIsMaxPurchaseLimit(false);
    specs.setIsMinPurchaseLimit(false);
    SimulatingAnalyzer analyzer({strategy}, specs, account, {set, tooShort});

    // One group of accumulators for each pair of strategy and price set, in the order in which the
    // pairs are simulated.
    std::vector<std::vector<std::unique_ptr<ResultAccumulator>>> pairs;
    const QStringList names = ResultAccumulatorClass::summaryClassNames() + ResultAccumulatorClass::performanceClassNames() +
                              ResultAccumulatorClass::perDayClassNames();
    // The accumulators are attached when a pair is about to begin, because their first value
    // arrives with the notification that it did begin. The null sender lets this observer hear
    // every pair, whatever its account.
    ObserverRegistration preparer(NotificationCenter::defaultCenter(), TradeSimulationWillBegin, nullptr,
                                  [&](const Notification& n) {
                                      pairs.emplace_back();
                                      for (const QString& name : names) {
                                          pairs.back().push_back(make(name, true));
                                          // The account comes from the notification and not from
                                          // the variable above, so each group listens to the
                                          // account its own pair is simulated with.
                                          pairs.back().back()->setAccount(SimulationUserInfo::of(n)->account);
                                      }
                                  });
    analyzer.analyze();
    ASSERT_EQ(pairs.size(), 2u);
    for (const auto& a : pairs[0]) EXPECT_EQ(a->allResults().size(), 40) << a->resultIdentifier().toStdString();  // 39 days
    for (const auto& a : pairs[1]) EXPECT_EQ(a->allResults().size(), 1) << a->resultIdentifier().toStdString();   // aborted
    // Position 8 is the number of buys. Without trades, the equal list lengths would prove much
    // less.
    EXPECT_GT(pairs[0][8]->latestResult().toUInt(), 3u);  // it did trade
}

TEST(ResultAccumulators, WhatTheLoopRemembersChangesNoResult)
{
    // Held shares and account values looked up once per day and state, and value checks that
    // passed once for trees whose checks look only at constants: all off, everything is worked
    // out afresh on every call, and every value of every result must come out the same.
    const auto flip = test::strategy(QStringLiteral("Flip"), {test::rule(0, "GT(Close(-1), Open(-1))", 0, 0),
                                                              test::rule(2, "LT(Close(-1), Open(-1))", 0, 1)});
    // The moving averages reach twelve days back and use constant day counts, which gives the
    // value checks something to remember. The limit and stop prices add orders that may or may not
    // be filled during the day.
    const auto crossing = test::strategy(
        QStringLiteral("Crossing"),
        {test::rule(0, "CrossAbove(SMA(Close(-1), 5, 0), SMA(Close(-1), 12, 0), 2, 0)", Order::Limit, 3, "Close(-1)"),
         test::rule(2, "CrossBelow(SMA(Close(-1), 5, 0), SMA(Close(-1), 12, 0), 2, 0)", Order::Stop, 3, "Low(-1)")});
    auto account = std::make_shared<TradingAccount>();
    account->setBalance(10000);
    TradingSpecs specs;
    // The commission makes the balance differ from a plain multiple of prices, so the account
    // values compared are less regular.
    specs.setCommission(4.95f);
    specs.setIsMaxPurchaseLimit(false);
    specs.setIsMinPurchaseLimit(false);
    const PriceDataSetList sets{test::randomWalk(500, 1, QStringLiteral("A")), test::randomWalk(500, 2, QStringLiteral("B"))};
    const QStringList names = ResultAccumulatorClass::summaryClassNames() + ResultAccumulatorClass::performanceClassNames() +
                              ResultAccumulatorClass::perDayClassNames();

    // Runs both strategies over both price sets with the remembering switched on or off and
    // returns the full list of every accumulator. The accumulators outlive the analyzer, so their
    // lists are collected once the run is over.
    auto results = [&](bool remembers) {
        SimulationUserInfo::setRemembersAccountValue(remembers);
        SignalRule::setRemembersPassedValueChecks(remembers);
        std::vector<std::unique_ptr<ResultAccumulator>> all;
        ObserverRegistration preparer(NotificationCenter::defaultCenter(), TradeSimulationWillBegin, nullptr,
                                      [&](const Notification& n) {
                                          for (const QString& name : names) {
                                              all.push_back(make(name, true));
                                              all.back()->setAccount(SimulationUserInfo::of(n)->account);
                                          }
                                      });
        SimulatingAnalyzer({flip, crossing}, specs, account, sets).analyze();
        // Both switches are static and apply to the whole process, so they are turned back on
        // before anything else runs.
        SimulationUserInfo::setRemembersAccountValue(true);
        SignalRule::setRemembersPassedValueChecks(true);
        std::vector<QVariantList> lists;
        for (const auto& a : all) lists.push_back(a->allResults());
        return lists;
    };
    const std::vector<QVariantList> remembered = results(true), fresh = results(false);
    ASSERT_EQ(remembered.size(), fresh.size());
    // Two strategies on two price sets make four pairs, each with one list for every class name.
    ASSERT_EQ(remembered.size(), size_t(4 * names.size()));
    for (size_t i = 0; i < remembered.size(); ++i) {
        ASSERT_EQ(remembered[i].size(), fresh[i].size());
        // The comparison is to the bit, as a remembered value has to be the very number that a
        // fresh calculation gives, not merely one close to it.
        for (qsizetype k = 0; k < remembered[i].size(); ++k)
            ASSERT_TRUE(identical(remembered[i][k], fresh[i][k])) << names[qsizetype(i) % names.size()].toStdString() << ' ' << k;
    }
    // Both strategies traded.
    EXPECT_GT(remembered[8].last().toUInt(), 10u);
    // The lists are grouped by pair, strategy by strategy. Skipping the two groups of the first
    // strategy reaches the second one on the first set, where position 8 again holds the buys.
    EXPECT_GT(remembered[2 * names.size() + 8].last().toUInt(), 2u);
}

TEST(ResultAccumulators, AValueCheckThatFailsFailsOnEveryDay)
{
    // The number of days must be at least 2: the check looks only at a constant, and fails.
    const auto bad = test::strategy(QStringLiteral("Bad"), {test::rule(0, "GT(SMA(Close(-1), 1, 0), 0)", 0, 0)});
    // The same strategy object is evaluated on two different days. Only checks that passed may be
    // remembered, so the second evaluation has to fail just like the first.
    for (int run = 0; run < 2; ++run) {
        try {
            bad->signalForPriceDataSet(*test::setOfCloses({1, 2, 3}), 1 + run);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), QStringLiteral("BadlyFormedExpression"));
            // Subexpression number 2 is the day count of the moving average, the constant 1 in the
            // rule.
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("Subexpression number 2"))) << e.reason().toStdString();
        }
    }
}
