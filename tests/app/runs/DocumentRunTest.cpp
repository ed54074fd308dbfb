/*
 * Drives whole runs of a document, from the start command to the return to idle, against a price
 * source under the test's control. A fixture ties a document with two strategies and one stock
 * list to that source and keeps the alerts and progress texts. Tests choose strategies and a list,
 * toggle the run, then wait while events are processed, since the work is done by worker threads
 * and its end is reported back later. Gating one ticker holds a run in its download, so that
 * stopping it or closing the document can be tested at a known point.
 */
#include "app/QVDocument.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "simulation/SimulationController.h"
#include "simulation/ThreadWorker.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace qv;
using namespace qv::app;

namespace {

// Answers every ticker it knows with thirty days of rising closes, fails the others; a gated
// ticker waits until the test opens the gate.
class ScriptedSource : public marketdata::DataSetFactory {
public:
    explicit ScriptedSource(QStringList known, QString gated = {}) : known_(std::move(known)), gated_(std::move(gated)) {}
    ~ScriptedSource() override { open(); }

    // The gate never closes again, so requests made after this pass at once. The flag is set under
    // the same mutex the waiting request checks it with, so no wake-up is lost.
    void open()
    {
        std::lock_guard lock(mutex_);
        opened_ = true;
        changed_.notify_all();
    }
    QStringList asked() const
    {
        std::lock_guard lock(mutex_);
        return asked_;
    }

    std::shared_ptr<marketdata::PriceDataSet> createPriceDataSetForStartDate(const DateBound& start, const DateBound& end,
                                                                             const QString& ticker,
                                                                             QString& failure) override
    {
        {
            std::unique_lock lock(mutex_);
            // The ticker is noted before the wait, so a test that sees it in asked() knows that
            // the run has reached this request. The wait gives the mutex up meanwhile, so asked()
            // and open() are not blocked.
            asked_.append(ticker);
            if (ticker == gated_) changed_.wait(lock, [&] { return opened_; });
        }
        if (!known_.contains(ticker)) {
            failure = QStringLiteral("no prices for %1").arg(ticker);
            return nullptr;
        }
        auto set = std::make_shared<marketdata::PriceDataSet>(marketdata::Stock(ticker), start, end);
        QDate day(2005, 1, 3);
        // The days run from 3 January to 1 February 2005, weekends included, whatever start and
        // end were asked for. The close rises from 10 to 39 and the open is always half below it,
        // so the fixture's Up rule holds on each day and Down on none; the first day opens at 9.5,
        // with a high of 11, a low of 9 and a close of 10.
        for (int i = 0; i < 30; ++i, day = day.addDays(1)) {
            const float close = 10.0f + float(i);
            set->addDataEntry(marketdata::PriceDataEntry(midnight(day), close - 0.5f, close + 1.0f, close - 1.0f, close, 1000));
        }
        return set;
    }

private:
    QStringList known_;
    QString gated_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool opened_ = false;
    QStringList asked_;
};

sim::TradeStrategyDescriptorPtr strategy(const QString& name, const QString& expression)
{
    auto s = sim::TradeStrategyDescriptor::create();
    s->setName(name);
    auto r = std::make_shared<sim::SignalRuleDescriptor>();
    r->setExpressionString(expression);
    s->setSignalRuleDescriptors({r});
    return s;
}

// The run has ended and its worker thread has been taken back.
bool waitForTheEndOfTheRun(const QVDocument& doc)
{
    // qWaitFor processes events between its checks, so reports queued for this thread get through.
    // Both conditions are needed, because a worker can still be alive after the document calls
    // itself idle. Gives false after a minute.
    return QTest::qWaitFor([&] { return !doc.simulationIsRunning() && sim::ThreadWorker::liveWorkerCount() == 0; },
                           60000);
}

struct RunFixture {
    // Declared before the document, so it is there first and is destroyed after it.
    test::RecordingAlertPresenter alerts;
    std::unique_ptr<QVDocument> doc = std::make_unique<QVDocument>();
    std::shared_ptr<ScriptedSource> source;
    QStringList texts;

    explicit RunFixture(QStringList known = {"AAA", "BBB"}, QString gated = {})
        : source(std::make_shared<ScriptedSource>(std::move(known), std::move(gated)))
    {
        doc->setStrategyDescriptors({strategy("Up", "gt( close(0), open(0) )"), strategy("Down", "lt( close(0), open(0) )")});
        doc->setStockLists({std::make_shared<ObservableStockList>(QStringLiteral("L"), QStringLiteral("AAA BBB"))});
        doc->setStartDate(midnight(2005, 1, 1));
        doc->setFinishingDate(midnight(2005, 3, 1));
        doc->setInitialInvestment(10000.0f);
        // The provider holds its own shared pointer to the source and returns the same one each
        // time, so the source lives at least as long as the provider does.
        doc->setDataSetFactoryProvider([s = source] { return s; });
        QObject::connect(doc.get(), &QVDocument::progressChanged, doc.get(), [this] {
            // Keeps a text only when it differs from the last one kept: A, A, B, A becomes A, B,
            // A.
            if (texts.isEmpty() || texts.last() != doc->progressText()) texts.append(doc->progressText());
        });
    }
    bool waitUntilIdle() { return waitForTheEndOfTheRun(*doc); }
    QStringList sheetTitles() const
    {
        QStringList titles;
        for (const auto& a : alerts.alerts)
            if (a.kind == test::RecordingAlertPresenter::Alert::Sheet) titles.append(a.title);
        return titles;
    }
};

}  // namespace

TEST(DocumentRun, ARunDownloadsSimulatesAndReturnsToIdle)
{
    RunFixture f;
    f.doc->strategiesController().setSelectionIndexes({0, 1});
    f.doc->stockListsController().setSelectionIndex(0);
    EXPECT_TRUE(f.doc->validateMenuItem(QStringLiteral("Run Simulation")));
    f.doc->toggleSimulation();
    // These hold right after the call, before the test waits for anything: the start itself sets
    // the state, not a later report.
    EXPECT_TRUE(f.doc->simulationIsRunning());
    EXPECT_TRUE(f.doc->runButtonOn());
    EXPECT_TRUE(f.doc->progressIsAnimating());
    EXPECT_FALSE(f.doc->validateMenuItem(QStringLiteral("Run Simulation")));
    EXPECT_TRUE(f.doc->validateMenuItem(QStringLiteral("Stop Simulation")));
    ASSERT_TRUE(f.waitUntilIdle());
    EXPECT_FALSE(f.doc->runButtonOn());
    EXPECT_TRUE(f.texts.contains(QStringLiteral("Retrieving data...")));
    EXPECT_TRUE(f.texts.contains(QStringLiteral("Running simulation...")));
    const auto& run = *f.doc->simulationController();
    EXPECT_EQ(run.simulationStrategies().size(), 2u);
    EXPECT_EQ(run.priceDataSets().size(), 2u);
    EXPECT_EQ(run.initialInvestment(), 10000.0f);
    EXPECT_EQ(run.stockList().stocksString(), QStringLiteral("AAA BBB"));
    EXPECT_TRUE(f.sheetTitles().isEmpty());
}

TEST(DocumentRun, RetrievingDataNeedsOnlyAStockList)
{
    RunFixture f;
    f.doc->stockListsController().setSelectionIndex(0);
    EXPECT_TRUE(f.doc->validateMenuItem(QStringLiteral("Retrieve Stock List Data")));
    f.doc->updateStockListData();
    EXPECT_TRUE(f.doc->simulationIsRunning());
    // The document is running but the run button stays off, as retrieving data alone is no
    // simulation.
    EXPECT_FALSE(f.doc->runButtonOn());
    ASSERT_TRUE(f.waitUntilIdle());
    EXPECT_TRUE(f.doc->simulationController()->stopsAfterDownload());
    QStringList asked = f.source->asked();
    // Sorted, so that the order in which the tickers are asked for does not matter.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"AAA", "BBB"}));
    EXPECT_FALSE(f.texts.contains(QStringLiteral("Running simulation...")));
}

TEST(DocumentRun, ARefusedStartLeavesTheDocumentIdle)
{
    RunFixture f;
    f.doc->stockListsController().setSelectionIndex(0);
    // Nothing is checked through validateMenuItem first, so the refusal has to come from the start
    // itself. The controller is there all the same, and the source is never asked.
    f.doc->toggleSimulation();  // as the toolbar's button does, with no strategy selected
    EXPECT_FALSE(f.doc->simulationIsRunning());
    EXPECT_FALSE(f.doc->runButtonOn());
    EXPECT_TRUE(f.doc->simulationController());
    EXPECT_EQ(f.sheetTitles(), QStringList{QStringLiteral("No strategies have been selected.")});
    EXPECT_TRUE(f.source->asked().isEmpty());

    // A failed compilation refuses the start with its own alert.
    f.alerts.alerts.clear();
    f.doc->setStrategyDescriptors({strategy("Broken", "gt( close(0)")});
    f.doc->strategiesController().setSelectionIndex(0);
    f.doc->toggleSimulation();
    EXPECT_FALSE(f.doc->simulationIsRunning());
    ASSERT_FALSE(f.alerts.alerts.isEmpty());
    EXPECT_EQ(f.alerts.alerts.last().title, QStringLiteral("Strategy Errors"));
}

TEST(DocumentRun, StoppingEndsTheRunAndStaleControllersAreIgnored)
{
    RunFixture f({"AAA", "BBB"}, QStringLiteral("BBB"));
    f.doc->strategiesController().setSelectionIndex(0);
    f.doc->stockListsController().setSelectionIndex(0);
    f.doc->toggleSimulation();
    // From here the run is held inside the request for BBB, so what follows happens during a
    // download and not by chance before or after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.source->asked().contains(QStringLiteral("BBB")); }, 10000));
    const std::shared_ptr<sim::SimulationController> first = f.doc->simulationController();

    // Reports of a controller that is not the current one change nothing.
    auto other = sim::SimulationController::initWithMainController(f.doc.get());
    f.doc->simulationControllerDidStopPrematurely(other.get());
    f.doc->simulationControllerDidFinishSimulating(other.get());
    EXPECT_TRUE(f.doc->simulationIsRunning());
    EXPECT_TRUE(f.doc->runButtonOn());

    f.doc->toggleSimulation();  // stop
    // Idle at once, although the held request has not returned yet.
    EXPECT_FALSE(f.doc->simulationIsRunning());
    EXPECT_FALSE(f.doc->runButtonOn());
    f.source->open();
    // Time for the released request to come back and be reported, which must not change the
    // stopped document or its controller.
    QTest::qWait(200);
    EXPECT_FALSE(f.doc->simulationIsRunning());
    EXPECT_EQ(f.doc->simulationController(), first);
    EXPECT_EQ(f.doc->progressText(), QString());
}

TEST(DocumentRun, ADownloadWithoutDataIsReported)
{
    // No ticker is known, so the requests for both stocks fail, yet a single alert is expected.
    RunFixture f(QStringList{});
    f.doc->strategiesController().setSelectionIndex(0);
    f.doc->stockListsController().setSelectionIndex(0);
    f.doc->toggleSimulation();
    ASSERT_TRUE(f.waitUntilIdle());
    EXPECT_EQ(f.sheetTitles(), QStringList{QStringLiteral("Download Error")});
    EXPECT_FALSE(f.doc->runButtonOn());
}

TEST(DocumentRun, ADocumentClosedDuringARunStopsIt)
{
    RunFixture f({"AAA", "BBB"}, QStringLiteral("AAA"));
    f.doc->strategiesController().setSelectionIndex(0);
    f.doc->stockListsController().setSelectionIndex(0);
    f.doc->toggleSimulation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.source->asked().contains(QStringLiteral("AAA")); }, 10000));
    // The test's own pointer keeps the controller alive after the document is gone, so a late
    // report meets a live controller with no document.
    const std::shared_ptr<sim::SimulationController> run = f.doc->simulationController();
    f.doc.reset();
    f.source->open();
    QTest::qWait(300);  // the late reports reach no document
    EXPECT_TRUE(run);
}

TEST(DocumentRun, TheExampleDocumentRunsOverTheRandomWalk)
{
    test::RecordingAlertPresenter alerts;
    // These settings are shared by the whole process, so they are set before the document runs and
    // removed at the end.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("Random (fictional data)"), QStringLiteral("SelectedStockDataSourceKey"));
    defaults.setInteger(2, QStringLiteral("DataRetrievalBehaviorKey"));  // the data source alone
    QVDocument doc;
    ASSERT_TRUE(doc.readFromFile(QStringLiteral(QV_SOURCE_DIR "/examples/Demo.qvdoc")));
    doc.strategiesController().setSelectionIndex(0);
    doc.stockListsController().setSelectionIndex(0);
    doc.toggleSimulation();
    EXPECT_TRUE(waitForTheEndOfTheRun(doc));
    EXPECT_TRUE(alerts.alerts.isEmpty()) << alerts.alerts.value(0).title.toStdString() << " | "
                                         << alerts.alerts.value(0).message.toStdString();
    EXPECT_EQ(doc.simulationController()->priceDataSets().size(), 3u);
    defaults.removeObjectForKey(QStringLiteral("SelectedStockDataSourceKey"));
    defaults.removeObjectForKey(QStringLiteral("DataRetrievalBehaviorKey"));
}
