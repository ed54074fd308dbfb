// The simulation controller with a scripted data source and a recording document.
#include "tests/marketdata/MarketDataTestSupport.h"

#include "SimulationTestSupport.h"
#include "foundation/Exception.h"
#include "foundation/MainThread.h"
#include "simulation/SimulationController.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/ThreadWorker.h"

#include <QMap>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace qv;
using namespace qv::sim;

namespace {

// Answers every ticker as scripted: a set of closes (possibly none), or a failure. A gated
// ticker waits until the test opens the gate.
class ScriptedSource : public marketdata::DataSetFactory {
public:
    // An empty vector scripts a set without entries. A ticker that was never set scripts a
    // failure. The controller treats the two differently.
    void set(const QString& ticker, std::vector<float> closes) { closes_.insert(ticker, std::move(closes)); }
    void gate(const QString& ticker) { gated_ = ticker; }
    // The gate stays open once opened, so later requests pass straight through and a second call
    // does no harm.
    void open()
    {
        std::lock_guard lock(mutex_);
        opened_ = true;
        changed_.notify_all();
    }
    // Returns false if no worker reached the gate within ten seconds. The predicate also covers a
    // worker that arrived before this call, whose wake-up would otherwise be missed.
    bool waitForGate()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_; });
    }

    std::shared_ptr<marketdata::PriceDataSet> createPriceDataSetForStartDate(const DateBound& start, const DateBound& end,
                                                                             const QString& ticker,
                                                                             QString& failure) override
    {
        if (ticker == gated_) {
            std::unique_lock lock(mutex_);
            // The test is told that the worker has arrived before the worker starts to wait. The
            // wait releases the mutex, which lets open() take it.
            waiting_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return opened_; });
        }
        if (!closes_.contains(ticker)) {
            // This text is the reason that the alert shows to the user, for example "fail B".
            failure = QStringLiteral("fail %1").arg(ticker);
            return nullptr;
        }
        // The shared set is const, so it is copied before the requested dates are written into it.
        auto result = std::make_shared<marketdata::PriceDataSet>(*test::setOfCloses(closes_.value(ticker), ticker));
        result->setStartDate(start);
        result->setEndDate(end);
        return result;
    }

private:
    QMap<QString, std::vector<float>> closes_;  // written before the request, read by the workers
    QString gated_;
    // Guards waiting_ and opened_, which the test and the workers both use. The script itself
    // needs no lock because it is complete before the run starts.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
    bool opened_ = false;
};

// Records every call as one line and whether each came on the main thread.
class RecordingDocument : public SimulationMainController {
public:
    // The default number format keeps six significant digits, so a third of the way appears as
    // "progress 33.3333".
    void setSimulationProgress(double percent) override { note(QStringLiteral("progress %1").arg(percent)); }
    void setProgressIndictorTextField(const QString& text) override { note(QStringLiteral("text ") + text); }
    void resetProgressIndicatorViews() override { note(QStringLiteral("reset")); }
    void reportErrorToUserWithTitle(const QString& title, const QString& reason) override
    {
        note(QStringLiteral("alert ") + title + u'|' + reason);
    }
    void simulationControllerDidStopPrematurely(SimulationController*) override
    {
        note(QStringLiteral("stopped"));
        // Runs after the call has been noted, so the line is recorded even if the hook lets go of
        // the controller.
        if (onEnd) onEnd();
    }
    void simulationControllerDidFinishSimulating(SimulationController*) override { note(QStringLiteral("finished")); }

    QStringList calls;
    bool offMainThread = false;
    std::function<void()> onEnd;
    // Counts both ways a run can end. A correct run gives exactly 1.
    int ends() const { return int(calls.count(QStringLiteral("stopped")) + calls.count(QStringLiteral("finished"))); }
    // The calls without the analysis' progress.
    QStringList withoutAnalysisProgress() const
    {
        // "progress 0" marks the start of the analysis and is kept. Progress lines before it
        // belong to the download and stay, while those after it are left out because their number
        // depends on how many days were simulated.
        QStringList out;
        bool analysing = false;
        for (const QString& c : calls) {
            if (c == QStringLiteral("progress 0")) analysing = true;
            if (analysing && c.startsWith(QStringLiteral("progress ")) && c != QStringLiteral("progress 0")) continue;
            out << c;
        }
        return out;
    }

private:
    void note(const QString& call)
    {
        // The thread is only noted here and checked in TearDown, so one call from a worker fails
        // the test whatever else it expects.
        if (!MainThread::isMainThread()) offMainThread = true;
        calls << call;
    }
};

TradeStrategyPtr aboveTen()
{
    return test::strategy(QStringLiteral("Ten"), {test::rule(0, "GT(Close(-1), 10)", Order::Market, TimeOfTrade::AtOpen),
                                                  test::rule(2, "LT(Close(-1), 10)", Order::Market, TimeOfTrade::AtOpen)});
}

// Owns the source and the document that a controller works with, and ends each test only when the
// workers are gone.
class SimulationControllerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The gate is opened first, since a worker still waiting there would never finish and the
        // wait below would fail. The thread check comes last so that it covers calls made by the
        // final workers.
        source->open();
        EXPECT_TRUE(test::waitUntil([] { return ThreadWorker::liveWorkerCount() == 0; }));
        test::drainWorkers();
        EXPECT_FALSE(document.offMainThread);
    }

    // Sets up a controller and starts it. The run goes on after this returns, so expectations need
    // waitForEnd() first. A download-only run is given no strategies.
    std::shared_ptr<SimulationController> start(const QString& tickers, TradeStrategyList strategies = {aboveTen()},
                                                bool downloadOnly = false)
    {
        auto controller = SimulationController::initWithMainController(&document);
        TradingSpecs specs;
        specs.setIsMaxPurchaseLimit(false);
        specs.setIsMinPurchaseLimit(false);
        controller->setTradingSpecs(specs);
        controller->setStartDate(midnight(2005, 1, 3));
        controller->setFinishingDate(midnight(2005, 1, 31));
        controller->setInitialInvestment(1000);
        controller->setStopsAfterDownload(downloadOnly);
        if (!downloadOnly) controller->setSimulationStrategies(std::move(strategies));
        controller->setStockList(marketdata::StockList(QStringLiteral("Test"), tickers));
        // The provider captures its own shared pointer and not the fixture, so the source stays
        // alive as long as the controller may ask for it.
        const auto factory = source;
        controller->setDataSetFactoryProvider([factory] { return factory; });
        controller->runSimulation();
        return controller;
    }

    bool waitForEnd()
    {
        // Either ending will do. If none comes, the calls so far are printed to show how far the
        // run got.
        const bool ended = test::waitUntil([&] { return document.ends() > 0; });
        if (!ended) ADD_FAILURE() << "no end after: " << document.calls.join(QStringLiteral(" / ")).toStdString();
        return ended;
    }

    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    // The controller receives the plain address of this object, which is one reason why TearDown
    // waits for the workers.
    RecordingDocument document;
};

const QString partialReason = QStringLiteral(
    "This could be due to an invalid ticker, or a range of dates for which there was no trading. Also, check that you "
    "have selected the correct data source settings in the Preferences panel.");

}  // namespace

TEST_F(SimulationControllerTest, DownloadsSimulatesAndReportsEveryStepOnTheMainThread)
{
    source->set(QStringLiteral("A"), {10, 11, 12, 9, 9});
    source->set(QStringLiteral("B"), {12, 11, 10, 9, 8});
    test::NotificationRecorder recorder;
    const auto controller = start(QStringLiteral("A B"));
    ASSERT_TRUE(waitForEnd());
    // When no worker is left, the notifications and calls of the run are complete and can be
    // compared.
    EXPECT_TRUE(test::waitUntil([] { return ThreadWorker::liveWorkerCount() == 0; }));
    // Download progress is reported after a ticker only if another follows, so two tickers give
    // just 50. Each set of five closes then simulates four days, and the eight days together
    // advance by 12.5.
    EXPECT_EQ(document.calls, QStringList({"text Retrieving data...", "progress 50", "text Running simulation...",
                                           "progress 0", "progress 12.5", "progress 25", "progress 37.5", "progress 50",
                                           "progress 62.5", "progress 75", "progress 87.5", "progress 100", "finished",
                                           "reset"}));
    EXPECT_EQ(recorder.names.count(QStringLiteral("SimulationSuiteDidEnd")), 1);
    ASSERT_TRUE(controller->simulatingAnalyzer());
    // The analyzer trades with copies, so its initial account still holds the investment of 1000
    // after the run.
    EXPECT_EQ(controller->simulatingAnalyzer()->initialAccount()->balance(), 1000.0f);
    EXPECT_EQ(controller->priceDataSets().size(), 2);
    EXPECT_EQ(controller->startDate(), midnight(2005, 1, 3));
}

TEST_F(SimulationControllerTest, EveryStockFailingEndsTheRunAfterADownloadError)
{
    // Neither ticker was scripted, so both requests fail. The failed first ticker still counts
    // towards the progress.
    const auto controller = start(QStringLiteral("A B"));
    ASSERT_TRUE(waitForEnd());
    // When nothing could be retrieved, one general alert replaces the separate reasons, and the
    // run ends as stopped without a simulation text.
    EXPECT_EQ(document.calls, QStringList({"text Retrieving data...", "progress 50",
                                           "alert Download Error|" + marketdata::DataSetFactory::NoDataSetsCreatedReason,
                                           "stopped"}));
}

TEST_F(SimulationControllerTest, ASetWithoutEntriesIsDroppedWithOneAlert)
{
    source->set(QStringLiteral("A"), {10, 11, 12});
    // The request for B succeeds but brings no entries. There is therefore no failure reason, and
    // the alert ends after its general text.
    source->set(QStringLiteral("B"), {});
    source->set(QStringLiteral("C"), {10, 11, 12});
    const auto controller = start(QStringLiteral("A B C"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(document.withoutAnalysisProgress(),
              QStringList({"text Retrieving data...", "progress 33.3333", "progress 66.6667",
                           "alert Price data for some stocks could not be retrieved.|" + partialReason,
                           "text Running simulation...", "progress 0", "finished", "reset"}));
    // The remaining sets keep the order of the tickers, so C moves up to index 1.
    ASSERT_EQ(controller->priceDataSets().size(), 2);
    EXPECT_EQ(controller->priceDataSets()[1]->stock().tickerString(), QStringLiteral("C"));
}

TEST_F(SimulationControllerTest, AFailedStockAddsItsReasonToTheAlert)
{
    source->set(QStringLiteral("A"), {10, 11, 12});
    const auto controller = start(QStringLiteral("A B"));
    ASSERT_TRUE(waitForEnd());
    // Skips the retrieval text and "progress 50" to look at the alert alone. B failed outright, so
    // its reason is appended to the general text.
    EXPECT_EQ(document.calls.mid(2, 1),
              QStringList({"alert Price data for some stocks could not be retrieved.|" + partialReason +
                           "\n\nThe following error(s) were encountered:\nfail B"}));
    EXPECT_EQ(document.calls.last(2), QStringList({"finished", "reset"}));
}

TEST_F(SimulationControllerTest, AStopDuringTheDownloadEndsTheRunAtOnce)
{
    source->set(QStringLiteral("A"), {10, 11, 12});
    // Holding the worker inside the request makes sure that the stop arrives while the download is
    // under way.
    source->gate(QStringLiteral("A"));
    const auto controller = start(QStringLiteral("A"));
    ASSERT_TRUE(source->waitForGate());
    controller->stopSimulation();
    // Checked without waiting: stopSimulation() itself resets the views and reports the end,
    // although the worker is still held.
    EXPECT_EQ(document.calls, QStringList({"text Retrieving data...", "reset", "stopped"}));
    // Lets the request finish late. Its result must neither start an analysis nor report a second
    // end.
    source->open();
    test::drainWorkers();
    controller->stopSimulation();  // a second stop ends nothing twice
    EXPECT_EQ(document.ends(), 1);
    EXPECT_FALSE(controller->simulatingAnalyzer());
}

TEST_F(SimulationControllerTest, AStopDuringTheAnalysisHidesAnyLaterFailure)
{
    source->set(QStringLiteral("A"), {10, 11, 12, 9, 9, 9, 9});
    std::shared_ptr<SimulationController> controller;
    // The gate must exist before the run starts, or day 3 could pass unnoticed. Its action throws
    // once the worker is released, which puts the failure after the stop.
    test::DayGate gate(test::DayGate::onDay(3),
                       [] { throw Exception(QStringLiteral("DivideByZeroError"), QStringLiteral("too late to tell")); });
    controller = start(QStringLiteral("A"));
    ASSERT_TRUE(test::waitUntil([&] { return gate.reached(); }));
    controller->stopSimulation();
    gate.release();
    ASSERT_TRUE(waitForEnd());
    // Days 1 and 2 report progress before the gate, hence the filtered list. No alert appears,
    // because after a stop by the user the failure is not shown.
    EXPECT_EQ(document.withoutAnalysisProgress(),
              QStringList({"text Retrieving data...", "text Running simulation...", "progress 0", "reset", "stopped"}));
    // Progress that arrives after the stop is not passed on.
    EXPECT_EQ(document.calls.indexOf(QStringLiteral("reset")), document.calls.size() - 2);
}

TEST_F(SimulationControllerTest, AnExpressionFailureShowsItsOwnReason)
{
    // Day 3 divides by the close of 0 at index 2. Days 1 and 2 divide by 10 and 11 without
    // trouble.
    source->set(QStringLiteral("A"), {10, 11, 0, 9});
    const auto divides =
        test::strategy(QStringLiteral("D"), {test::rule(0, "GT(Divide(1, Close(-1)), 1)", Order::Market, 0)});
    const auto controller = start(QStringLiteral("A"), {divides});
    ASSERT_TRUE(waitForEnd());
    ASSERT_GE(document.calls.size(), 2);
    // The document hears of the end first and gets the alert afterwards. A divide-by-zero has a
    // text of its own in place of the general explanation.
    EXPECT_EQ(document.calls.last(2),
              QStringList({"stopped", "alert There is a problem with one or more of the strategy expressions.|"
                                      "During the evaluation of an expression, a divide-by-zero error occurred. The result "
                                      "of dividing a number by zero is not defined, and cannot be calculated."}));
}

TEST_F(SimulationControllerTest, AnUnexpectedFailureIsLoggedAndExplained)
{
    source->set(QStringLiteral("A"), {10, 11, 12, 9});
    const test::LogCapture log;
    test::DayGate gate(test::DayGate::onDay(2), [] { throw Exception(QStringLiteral("Boom"), QStringLiteral("why")); });
    // The gate is released before the run starts, so the worker is not held and the action throws
    // as soon as day 2 is reached.
    gate.release();
    const auto controller = start(QStringLiteral("A"));
    ASSERT_TRUE(waitForEnd());
    // The user sees only the general explanation. The name and reason of the exception go to the
    // log, which is checked below.
    EXPECT_EQ(document.calls.last(2),
              QStringList({"stopped", "alert An unexpected error occurred.|" + SimulationController::UnexpectedErrorExplanation}));
    EXPECT_TRUE(test::waitUntil([] { return ThreadWorker::liveWorkerCount() == 0; }));
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("\nQuorvane reports: Failure in _performSimulationInWorkerThreadWithObject:...\nBoom\nwhy")));
}

TEST_F(SimulationControllerTest, DownloadOnlyMakesNoAnalyzer)
{
    source->set(QStringLiteral("A"), {10, 11, 12});
    source->set(QStringLiteral("B"), {10, 11, 12});
    test::NotificationRecorder recorder;
    const auto controller = start(QStringLiteral("A B"), {}, true);
    ASSERT_TRUE(waitForEnd());
    // A download-only run ends as stopped although nothing went wrong, and without a reset of the
    // views.
    EXPECT_EQ(document.calls, QStringList({"text Retrieving data...", "progress 50", "stopped"}));
    EXPECT_FALSE(controller->simulatingAnalyzer());
    EXPECT_EQ(controller->priceDataSets().size(), 2);
    EXPECT_EQ(ThreadWorker::liveWorkerCount(), 0);
    // The simulation loop never ran, so not even the suite notifications were posted.
    EXPECT_TRUE(recorder.names.isEmpty());
}

TEST_F(SimulationControllerTest, ADocumentClosedDuringTheRunHearsNothingMore)
{
    source->set(QStringLiteral("A"), {10, 11, 12, 9, 9});
    // The document is held by a pointer so that it can be destroyed in the middle of the run. The
    // start() helper cannot be used here, as it ties the controller to the fixture's document.
    auto closing = std::make_unique<RecordingDocument>();
    auto controller = SimulationController::initWithMainController(closing.get());
    controller->setSimulationStrategies({aboveTen()});
    controller->setStockList(marketdata::StockList(QStringLiteral("Test"), QStringLiteral("A")));
    const auto factory = source;
    controller->setDataSetFactoryProvider([factory] { return factory; });
    test::DayGate gate(test::DayGate::onDay(2));
    controller->runSimulation();
    ASSERT_TRUE(test::waitUntil([&] { return gate.reached(); }));
    // The worker is held on day 2 at this point, so the rest of the analysis and its end take
    // place without a document.
    closing.reset();
    controller.reset();  // the worker still holds it
    gate.release();
    // The run must still come to its end, which shows as a live worker count of zero.
    EXPECT_TRUE(test::waitUntil([] { return ThreadWorker::liveWorkerCount() == 0; }));
}

TEST_F(SimulationControllerTest, AnEmptyStockListEndsAtOnceEvenWhenTheDocumentLetsGo)
{
    auto controller = SimulationController::initWithMainController(&document);
    std::weak_ptr<SimulationController> watch = controller;
    // This drops the test's only strong reference from inside a call the controller is making. The
    // controller must therefore keep itself alive until runSimulation() returns.
    document.onEnd = [&controller] { controller.reset(); };  // the document replaces its controller
    controller->setStockList(marketdata::StockList(QStringLiteral("Empty"), QString()));
    controller->runSimulation();
    // No waiting is needed: with no stock to request, the alert and the end come before
    // runSimulation() returns.
    EXPECT_EQ(document.calls, QStringList({"text Retrieving data...",
                                           "alert Download Error|" + marketdata::DataSetFactory::NoDataSetsCreatedReason,
                                           "stopped"}));
    // Nothing may hold on to the controller once the run is over.
    EXPECT_TRUE(watch.expired());
}
