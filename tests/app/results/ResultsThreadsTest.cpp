// The results store filled on the threads that run suites and handed to the main thread.
#include "ResultsTestSupport.h"
#include "app/ResultsWindowController.h"
#include "foundation/MainThread.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "marketdata/WorkerThreads.h"
#include "simulation/SimulationController.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/ThreadWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace qv;
using namespace qv::app;

namespace {

// Keeps the main thread's events going until the condition holds.
bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 20000)
{
    // The condition is tested before the clock, so one that already holds succeeds without
    // handling an event. Each pass handles pending events for up to about 5 ms, which lets work
    // handed to the main thread run while a test waits. False means that the time ran out.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs a suite on a thread of its own while the main thread keeps its events going.
class SuiteThread {
public:
    explicit SuiteThread(std::shared_ptr<sim::SimulatingAnalyzer> analyzer)
        : analyzer_(std::move(analyzer)), thread_([this] {
              analyzer_->analyze();
              // Set after analyze has returned, so finish goes on pumping events for as long as
              // the suite runs.
              done_ = true;
          })
    {
    }
    // Leaving the scope also waits for the suite. Destroying a std::thread that is still joinable
    // would end the program.
    ~SuiteThread() { finish(); }
    bool finish()
    {
        // A second call, such as the destructor's after an explicit finish, finds the flag set and
        // the thread already joined, and returns true at once.
        const bool ended = pumpUntil([this] { return done_.load(); });
        if (thread_.joinable()) thread_.join();
        return ended;
    }

private:
    // Members are initialised in this order. The thread must come last, because it starts running
    // in the initialiser list and uses the other two straight away.
    std::shared_ptr<sim::SimulatingAnalyzer> analyzer_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace

TEST(ResultsThreads, AWorkerThreadsSuiteIsHandedToTheMainThreadWhenItEnds)
{
    ResultsWindowController controller(test::configuration({test::column(QStringLiteral("ClosePriceResultAccumulator"))}));
    // Atomic because the observer sets it during the suite, which runs on another thread, while
    // the test reads it on the main thread.
    std::atomic<bool> storeSeenOnWorker{false};
    const ObserverRegistration duringTheSuite(NotificationCenter::defaultCenter(), sim::TradingDayDidEnd, nullptr,
                                              [&](const Notification&) {
                                                  if (controller.calculatingResultAccumulators()) storeSeenOnWorker = true;
                                              });
    SuiteThread suite(test::analyzerFor({test::aboveTen(QStringLiteral("S"))},
                                        {test::randomWalk(300, 7, QStringLiteral("AAA")), test::randomWalk(300, 8, QStringLiteral("BBB"))}));
    ASSERT_TRUE(suite.finish());
    EXPECT_TRUE(storeSeenOnWorker);
    // The lookup below dereferences this store, so a missing one has to end the test here.
    ASSERT_NE(controller.displayedResultAccumulators(), nullptr);
    EXPECT_EQ(controller.stockNames(), (QStringList{QStringLiteral("AAA"), QStringLiteral("BBB")}));
    // The store is read by strategy name first and then by stock name, which leads to the
    // accumulators of that one run.
    const AccumulatorSetPtr set = ResultsWindowController::resultAccumulatorsForTopLevelDictionary(
        controller.displayedResultAccumulators().get(), QStringLiteral("S"), QStringLiteral("BBB"));
    ASSERT_NE(set, nullptr);
    // One close for each of the 300 days asked of randomWalk.
    EXPECT_EQ(accumulatorForKey(set.get(), QStringLiteral("ClosePriceResultAccumulator"))->allResults().size(), 300);
    // The main thread never fills a store of its own.
    EXPECT_EQ(controller.calculatingResultAccumulators(), nullptr);
}

TEST(ResultsThreads, TwoSuitesAtOnceFillTheirOwnStoresAndTheLastToEndIsShown)
{
    ResultsWindowController controller(test::configuration({}));
    // The gate holds the first suite in the middle of its run, which fixes the order of the ends:
    // Held starts first and ends last.
    test::DayGate gate(test::DayGate::ofStrategy(QStringLiteral("Held")));
    SuiteThread held(test::analyzerFor({test::aboveTen(QStringLiteral("Held"))}, {test::randomWalk(50, 1, QStringLiteral("AAA"))}));
    // Waiting for the gate makes sure that Held is under way before Quick starts, so the two runs
    // really overlap.
    ASSERT_TRUE(pumpUntil([&] { return gate.reached(); }));
    {
        SuiteThread quick(test::analyzerFor({test::aboveTen(QStringLiteral("Quick"))}, {test::randomWalk(50, 2, QStringLiteral("BBB"))}));
        ASSERT_TRUE(quick.finish());
    }
    // Quick's results are shown while Held is still waiting, and nothing of Held's partial run is
    // mixed in.
    EXPECT_EQ(controller.strategyNames(), QStringList{QStringLiteral("Quick")});
    EXPECT_EQ(controller.stockNames(), QStringList{QStringLiteral("BBB")});
    // The release has to come before finish, which would otherwise wait for a suite that can't go
    // on.
    gate.release();
    ASSERT_TRUE(held.finish());
    // The later store replaces the earlier one as a whole: Quick and BBB are gone, not merged with
    // the new names.
    EXPECT_EQ(controller.strategyNames(), QStringList{QStringLiteral("Held")});
    EXPECT_EQ(controller.stockNames(), QStringList{QStringLiteral("AAA")});
}

TEST(ResultsThreads, AStoppedSuitesStoreGoesWithItsThreadAndThePreviousResultsStay)
{
    ResultsWindowController controller(test::configuration({test::column(QStringLiteral("ClosePriceResultAccumulator"))}));
    {
        SuiteThread first(test::analyzerFor({test::aboveTen(QStringLiteral("First"))}, {test::randomWalk(20, 3, QStringLiteral("AAA"))}));
        ASSERT_TRUE(first.finish());
    }
    // Keeping the pointer lets the test check below that the very same store is still displayed,
    // not an equal one.
    const ResultsStorePtr shown = controller.displayedResultAccumulators();
    ASSERT_NE(shown, nullptr);

    auto analyzer = test::analyzerFor({test::aboveTen(QStringLiteral("Stopped"))}, {test::randomWalk(20, 4, QStringLiteral("BBB"))});
    // A weak pointer, so that the test itself doesn't keep the account alive. The observer is
    // registered after the first suite has ended, so the account it notes is the stopped run's.
    std::weak_ptr<sim::TradingAccount> account;
    const ObserverRegistration noteTheAccount(NotificationCenter::defaultCenter(), sim::TradeSimulationWillBegin, nullptr,
                                              [&](const Notification& n) { account = sim::SimulationUserInfo::of(n)->account; });
    // The stop is asked for at the end of a trading day, well before the 20 days are over, so the
    // store is partly filled when the suite ends.
    const ObserverRegistration stopAfterADay(NotificationCenter::defaultCenter(), sim::TradingDayDidEnd, nullptr,
                                             [&](const Notification&) { analyzer->setAnalysisShouldStop(true); });
    {
        // The inner scope ends the thread before the check. The analyzer outlives it through the
        // local pointer, so the check also shows that the analyzer doesn't hold the account.
        SuiteThread stopped(analyzer);
        ASSERT_TRUE(stopped.finish());
    }
    // The accumulators held the run's account; with the partial store gone, nothing holds it.
    EXPECT_TRUE(account.expired());
    EXPECT_EQ(controller.displayedResultAccumulators(), shown);
    EXPECT_EQ(controller.strategyNames(), QStringList{QStringLiteral("First")});
}

namespace {

// Stands in for the application's document: it records how a run ended and which store was
// displayed at that moment, and ignores progress.
class Document : public sim::SimulationMainController {
public:
    explicit Document(ResultsWindowController& results) : results_(results) {}
    void setSimulationProgress(double) override {}
    void setProgressIndictorTextField(const QString&) override {}
    void resetProgressIndicatorViews() override {}
    void reportErrorToUserWithTitle(const QString& title, const QString&) override { alerts << title; }
    // A premature stop sets ended but not finished, so the test stops waiting at once and then
    // fails on finished instead of running into the time limit.
    void simulationControllerDidStopPrematurely(sim::SimulationController*) override { ended = true; }
    void simulationControllerDidFinishSimulating(sim::SimulationController*) override
    {
        // The hand-over is complete by the time the end of the run reaches the document.
        storeAtTheEnd = results_.displayedResultAccumulators();
        ended = finished = true;
    }
    QStringList alerts;
    ResultsStorePtr storeAtTheEnd;
    bool ended = false;
    bool finished = false;

private:
    ResultsWindowController& results_;
};

}  // namespace

TEST(ResultsThreads, ARunOfTheSimulationControllerShowsItsStoreByTheTimeTheDocumentHearsTheEnd)
{
    // The document keeps a reference to the results controller, so that one is declared first and
    // outlives it.
    ResultsWindowController results(test::configuration({test::column(QStringLiteral("DateResultAccumulator"))}));
    Document document(results);
    auto controller = sim::SimulationController::initWithMainController(&document);
    controller->setTradingSpecs(test::unlimitedSpecs());
    controller->setStartDate(midnight(2020, 1, 1));
    controller->setFinishingDate(midnight(2020, 6, 30));
    controller->setInitialInvestment(10000);
    controller->setSimulationStrategies({test::aboveTen(QStringLiteral("Walk"))});
    controller->setStockList(marketdata::StockList(QStringLiteral("Two"), QStringLiteral("AAA BBB")));
    // The provider supplies random walks, so the run needs no stored or downloaded prices for the
    // two stocks.
    controller->setDataSetFactoryProvider([] { return std::make_shared<marketdata::RandomWalkDataSetFactory>(); });
    controller->runSimulation();
    // On failure the titles of the reported errors are printed, which tells a refused run from one
    // that just took too long.
    ASSERT_TRUE(pumpUntil([&] { return document.ended; })) << document.alerts.join(u'|').toStdString();
    EXPECT_TRUE(document.finished);
    ASSERT_NE(document.storeAtTheEnd, nullptr);
    // The same store must still be displayed afterwards, so the hand-over happened once and before
    // the document was told.
    EXPECT_EQ(document.storeAtTheEnd, results.displayedResultAccumulators());
    EXPECT_EQ(results.stockNames(), (QStringList{QStringLiteral("AAA"), QStringLiteral("BBB")}));
    // The end of the run can reach the document while worker threads are still winding down.
    // Waiting for both kinds of worker keeps them from running on into the next test.
    EXPECT_TRUE(pumpUntil([] { return sim::ThreadWorker::liveWorkerCount() == 0; }));
    marketdata::WorkerThreads::waitForAll(std::chrono::seconds(20));
}
