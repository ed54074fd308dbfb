// The simulation loop: what it posts, in which order, with which user information.
#include "SimulationTestSupport.h"

#include "foundation/Exception.h"
#include "simulation/SimulatingAnalyzer.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::sim;
using test::rule;

namespace {

// Both purchase limits are off, so the trades these tests expect depend on the signals and the
// balance and not on a limit.
TradingSpecs unlimited()
{
    TradingSpecs specs;
    specs.setIsMaxPurchaseLimit(false);
    specs.setIsMinPurchaseLimit(false);
    return specs;
}

// The balance is set while the account is still mutable. The caller then gets a pointer to const,
// which matches how the analyzer takes it: as a starting point to copy and not as an account to
// trade with.
std::shared_ptr<const TradingAccount> account(float balance)
{
    auto a = std::make_shared<TradingAccount>();
    a->setBalance(balance);
    return a;
}

// Buys at the open after a close above 10, sells at the open after a close below 10.
TradeStrategyPtr aboveTen()
{
    // Close(-1) needs one earlier day, so simulation starts at index 1. With closes 10, 11, 12, 9,
    // 9, day 1 sees 10 and neither rule fires because both comparisons are strict. Days 2 and 3
    // see 11 and 12 and ask to buy, and day 4 sees 9 and asks to sell.
    return test::strategy(QStringLiteral("Ten"), {rule(0, "GT(Close(-1), 10)", Order::Market, TimeOfTrade::AtOpen),
                                                  rule(2, "LT(Close(-1), 10)", Order::Market, TimeOfTrade::AtOpen)});
}

// Needs two days before and one after each simulated day.
TradeStrategyPtr twoBeforeOneAfter()
{
    // Close(-2) reaches two days back and Close(1) one day ahead, so a set of n days can be
    // simulated from index 2 to index n - 2 only.
    return test::strategy(QStringLiteral("Wide"), {rule(0, "GT(Close(1), Close(-2))")});
}

// Collects the percentages the analyzer reports. Constructed with false, it declines progress
// calls, so a test can check that the analyzer asks first.
class Progress : public TradingConfigAnalyzerDelegate {
public:
    explicit Progress(bool responds = true) : responds_(responds) {}
    bool respondsToTradingConfigAnalyzerDidMakeProgress() const override { return responds_; }
    void tradingConfigAnalyzerDidMakeProgress(double percent) override { percents.push_back(percent); }
    std::vector<double> percents;

private:
    bool responds_;
};

// The recorder exists only for this call, so the result holds the notifications of one run even
// when a test runs the same analyzer several times.
QStringList run(SimulatingAnalyzer& analyzer)
{
    test::NotificationRecorder recorder;
    analyzer.analyze();
    return recorder.names;
}

}  // namespace

TEST(SimulatingAnalyzer, PostsEveryStepOfAShortRunInOrder)
{
    // Index 0 only serves as the previous day of index 1, so days 1 to 4 are simulated. The signal
    // notification comes on each of them, but trades happen only on day 2 (buy, previous close 11)
    // and day 4 (sell, previous close 9). Day 3 also meets the buy condition and yet makes no
    // trade.
    const auto set = test::setOfCloses({10, 11, 12, 9, 9});
    const auto initial = account(1000);
    SimulatingAnalyzer analyzer({aboveTen()}, unlimited(), initial, {set});
    EXPECT_EQ(run(analyzer), QStringList({
                                 "SimulationSuiteWillBegin",
                                 "TradeSimulationWillBegin", "TradeSimulationDidBegin",
                                 "TradingDayWillBegin 1", "TradeSignalWasGenerated 1", "TradingDayDidEnd 1",
                                 "TradingDayWillBegin 2", "TradeSignalWasGenerated 2", "TraderDidMakeTrade 2",
                                 "TradingDayDidEnd 2",
                                 "TradingDayWillBegin 3", "TradeSignalWasGenerated 3", "TradingDayDidEnd 3",
                                 "TradingDayWillBegin 4", "TradeSignalWasGenerated 4", "TraderDidMakeTrade 4",
                                 "TradingDayDidEnd 4",
                                 "TradeSimulationDidEnd 4", "SimulationSuiteDidEnd",
                             }));
    EXPECT_EQ(initial->balance(), 1000.0f);  // every pair trades a copy
    EXPECT_EQ(initial->sharesInStock(set->stock()), 0u);
}

TEST(SimulatingAnalyzer, SharesOneUserInformationWhoseKeysFollowTheSteps)
{
    const auto first = test::setOfCloses({10, 11, 12}, QStringLiteral("AAA"));
    const auto second = test::setOfCloses({10, 11, 12}, QStringLiteral("BBB"));
    const auto initial = account(1000);
    SimulatingAnalyzer analyzer({aboveTen()}, unlimited(), initial, {first, second});
    // The address from the first notification is the reference. Later ones must carry the same
    // object, so an observer that wants to keep a value beyond its callback has to copy it.
    const SimulationUserInfo* shared = nullptr;
    const void* pairObject = nullptr;
    QStringList seen;
    test::NotificationRecorder recorder([&](const Notification& n) {
        // A trade notification carries a TradeInfo and not the shared SimulationUserInfo, so it
        // must be left out before the user information is read.
        if (n.name == TraderDidMakeTrade) return;
        const SimulationUserInfo* info = SimulationUserInfo::of(n);
        if (!shared) shared = info;
        EXPECT_EQ(info, shared) << n.name.toStdString();
        // The two suite notifications are sent by the analyzer, the others by the account copy of
        // the current pair.
        if (n.name == SimulationSuiteWillBegin || n.name == SimulationSuiteDidEnd) {
            EXPECT_EQ(n.object, &analyzer);
        } else {
            EXPECT_EQ(n.object, info->account.get());
            EXPECT_NE(info->account.get(), initial.get());
            if (n.name == TradeSimulationWillBegin) {
                EXPECT_NE(n.object, pairObject);  // a fresh copy for every pair
                pairObject = n.object;
                EXPECT_EQ(info->account->balance(), 1000.0f);
            }
        }
        seen << n.name + u':' + info->keys().join(u',');
    });
    analyzer.analyze();
    // Each level adds its keys to those of the level above, and the order of the joined keys is
    // part of what is checked.
    const QString suite = QStringLiteral("SNTrader,SNSimulatingAnalyzer");
    const QString pair = suite + QStringLiteral(",SNStrategy,SNPriceDataSet,SNAccount");
    const QString day = pair + QStringLiteral(",SNDayIndex");
    // Three closes give two simulated days, 1 and 2, for each set. SNSignal is present only while
    // the signal is announced and is gone again when the day ends. The end of the suite drops the
    // pair and day keys.
    EXPECT_EQ(seen, QStringList({
                        "SimulationSuiteWillBegin:" + suite,
                        "TradeSimulationWillBegin:" + pair, "TradeSimulationDidBegin:" + pair,
                        "TradingDayWillBegin:" + day, "TradeSignalWasGenerated:" + day + ",SNSignal",
                        "TradingDayDidEnd:" + day,
                        "TradingDayWillBegin:" + day, "TradeSignalWasGenerated:" + day + ",SNSignal",
                        "TradingDayDidEnd:" + day, "TradeSimulationDidEnd:" + day,
                        // The second pair begins with the first pair's day index still present.
                        "TradeSimulationWillBegin:" + day, "TradeSimulationDidBegin:" + day,
                        "TradingDayWillBegin:" + day, "TradeSignalWasGenerated:" + day + ",SNSignal",
                        "TradingDayDidEnd:" + day,
                        "TradingDayWillBegin:" + day, "TradeSignalWasGenerated:" + day + ",SNSignal",
                        "TradingDayDidEnd:" + day, "TradeSimulationDidEnd:" + day,
                        "SimulationSuiteDidEnd:" + suite,
                    }));
}

TEST(SimulatingAnalyzer, SkipsEmptySetsAbortsShortOnesAndSimulatesTheRightDays)
{
    // A set without entries is passed over without any notification, unlike the short set, which
    // begins and then aborts.
    const auto empty = std::make_shared<const marketdata::PriceDataSet>(marketdata::Stock(QStringLiteral("EMPTY")));
    const auto ten = test::setOfCloses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const auto three = test::setOfCloses({1, 2, 3});  // exactly the days the strategy needs around one
    SimulatingAnalyzer analyzer({twoBeforeOneAfter()}, unlimited(), account(100), {ten, empty, three});
    QStringList expected{"SimulationSuiteWillBegin", "TradeSimulationWillBegin", "TradeSimulationDidBegin"};
    // Ten entries have indexes 0 to 9. Two days are needed before and one after, which leaves 2 to
    // 8.
    for (int t = 2; t <= 8; ++t)
        expected << QStringLiteral("TradingDayWillBegin %1").arg(t) << QStringLiteral("TradeSignalWasGenerated %1").arg(t)
                 << QStringLiteral("TradingDayDidEnd %1").arg(t);
    // The short set simulates no day, so the 8 in its names is the index left in the shared user
    // information by the first pair.
    expected << "TradeSimulationDidEnd 8"
             << "TradeSimulationWillBegin 8" << "TradeSimulationDidBegin 8" << "TradeSimulationDidAbort 8"
             << "SimulationSuiteDidEnd";
    EXPECT_EQ(run(analyzer), expected);

    // With no strategy or no set there is no pair to simulate, but the suite still announces its
    // beginning and its end.
    SimulatingAnalyzer nothing({}, unlimited(), account(100), {ten});
    EXPECT_EQ(run(nothing), QStringList({"SimulationSuiteWillBegin", "SimulationSuiteDidEnd"}));
    SimulatingAnalyzer noSets({aboveTen()}, unlimited(), account(100), {});
    EXPECT_EQ(run(noSets), QStringList({"SimulationSuiteWillBegin", "SimulationSuiteDidEnd"}));
}

TEST(SimulatingAnalyzer, ReportsProgressInEqualSharesPerPair)
{
    struct Case {
        const char* what;
        std::vector<int> lengths;  // 0: an empty set
        std::vector<double> expected;
    };
    // Two sets with one strategy get 50 percent each, whatever their length. The ten days advance
    // by 5 each, the hundred days by 0.5. These values are exact in binary, so the vectors can be
    // compared with plain equality.
    std::vector<double> tenAndHundred;
    for (int i = 1; i <= 10; ++i) tenAndHundred.push_back(5.0 * i);
    for (int i = 1; i <= 100; ++i) tenAndHundred.push_back(50.0 + 0.5 * i);
    const Case cases[] = {
        {"span 4", {4}, {25, 50, 75, 100}},
        {"spans 10 and 100", {10, 100}, tenAndHundred},
        {"an empty set takes its share", {2, 0}, {25, 50}},
    };
    for (const Case& c : cases) {
        PriceDataSetList sets;
        for (int n : c.lengths) sets << test::setOfCloses(std::vector<float>(size_t(n), 5.0f));
        // A strategy without rules looks at no neighbouring days, so all days of a set are
        // simulated and each yields one report. For lengths 2 and 0 this gives 25 and 50. The
        // empty set owns the other half but reports nothing, so the progress ends at 50.
        SimulatingAnalyzer analyzer({test::strategy(QStringLiteral("Any"), {})}, unlimited(), account(100), sets);
        Progress progress;
        analyzer.setDelegate(&progress);
        analyzer.analyze();
        EXPECT_EQ(progress.percents, c.expected) << c.what;
    }

    // Two strategies share the range: the second starts at 50.
    SimulatingAnalyzer two({test::strategy(QStringLiteral("A"), {}), test::strategy(QStringLiteral("B"), {})},
                           unlimited(), account(100), {test::setOfCloses({1, 2})});
    Progress progress;
    two.setDelegate(&progress);
    two.analyze();
    EXPECT_EQ(progress.percents, std::vector<double>({25, 50, 75, 100}));

    Progress silent(false);
    two.setDelegate(&silent);
    // Two suite notifications, plus for each of the two pairs two at the beginning, three for each
    // of its two days and one at the end: 2 + 2 * 9 = 20. Declining progress changes none of them.
    EXPECT_EQ(run(two).size(), 2u + 2u * (2u + 2u * 3u + 1u));
    EXPECT_TRUE(silent.percents.empty());
}

TEST(SimulatingAnalyzer, AStopInsideADayLetsTheDayFinishAndEndsQuietly)
{
    const auto set = test::setOfCloses({10, 11, 12, 9, 9});
    // The strategy is given twice so that a stop which ended only the current pair would show up
    // as a second TradeSimulationWillBegin.
    SimulatingAnalyzer analyzer({aboveTen(), aboveTen()}, unlimited(), account(1000), {set});
    test::NotificationRecorder recorder([&](const Notification& n) {
        // The stop is requested at the first step of day 2. The signal, the trade and the end of
        // that day still follow, but neither the pair nor the suite announces its end.
        if (n.name == TradingDayWillBegin && SimulationUserInfo::of(n)->dayIndex == 2) analyzer.setAnalysisShouldStop(true);
    });
    analyzer.analyze();  // returns normally
    EXPECT_EQ(recorder.names, QStringList({"SimulationSuiteWillBegin", "TradeSimulationWillBegin",
                                           "TradeSimulationDidBegin", "TradingDayWillBegin 1",
                                           "TradeSignalWasGenerated 1", "TradingDayDidEnd 1", "TradingDayWillBegin 2",
                                           "TradeSignalWasGenerated 2", "TraderDidMakeTrade 2", "TradingDayDidEnd 2"}));
}

TEST(SimulatingAnalyzer, AStopBeforeTheAnalysisIsClearedButTheCallersFlagHolds)
{
    const auto set = test::setOfCloses({10, 11, 12});
    SimulatingAnalyzer analyzer({aboveTen()}, unlimited(), account(1000), {set});
    // Setting this flag ahead of time has no effect, because analyze() resets it on entry. A stop
    // has to be requested while the analysis is running.
    analyzer.setAnalysisShouldStop(true);
    EXPECT_EQ(run(analyzer).last(), QStringLiteral("SimulationSuiteDidEnd"));  // the analysis clears its own flag

    std::atomic<bool> callerStop{true};
    // The analyzer is given the address of the flag, so the flag must outlive the run. It is read
    // before the first pair begins and is left set afterwards.
    analyzer.setExternalStopFlag(&callerStop);
    EXPECT_EQ(run(analyzer), QStringList({"SimulationSuiteWillBegin"}));
    EXPECT_TRUE(callerStop.load());
}

TEST(SimulatingAnalyzer, AFailureInsideADayEndsTheAnalysis)
{
    // On days 1 to 3 the divisors are 10, 11 and 12, and the quotients stay below 1, so nothing is
    // bought. Day 4 divides by the 0 at index 3.
    const auto set = test::setOfCloses({10, 11, 12, 0, 9});
    // Divides by the previous close, which is 0 on day 4.
    const auto failing = test::strategy(QStringLiteral("F"), {rule(0, "GT(Divide(1, Close(-1)), 1)", Order::Market, 0)});
    SimulatingAnalyzer analyzer({failing, aboveTen()}, unlimited(), account(1000), {set});
    test::NotificationRecorder recorder;
    try {
        // The exception must leave analyze() itself. The caller learns of the failure that way, as
        // no abort or end notification is posted for it.
        analyzer.analyze();
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("DivideByZeroError"));
    }
    // Nothing after the failing day's first step, and no second strategy.
    EXPECT_EQ(recorder.names.mid(recorder.names.size() - 3),
              QStringList({"TradeSignalWasGenerated 3", "TradingDayDidEnd 3", "TradingDayWillBegin 4"}));
}
