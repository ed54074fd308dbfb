// The document's runs and the application's one results window.
#include "ResultsTestSupport.h"
#include "StrategyDescriptors.h"
#include "app/QVDocument.h"
#include "app/ResultsWindow.h"
#include "app/ResultsWindowController.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "simulation/ThreadWorker.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

// The data comes from a random walk factory, so a run needs no download service. The selections
// are made last because their indexes refer to the strategies and stock lists set before them.
std::unique_ptr<QVDocument> walkDocument(const QStringList& strategies, const QString& tickers)
{
    auto doc = std::make_unique<QVDocument>();
    QVDocument::StrategyList list;
    for (const QString& name : strategies) list.push_back(test::strategyDescriptor(name, QStringLiteral("gt( close(0), open(0) )")));
    doc->setStrategyDescriptors(list);
    doc->setStockLists({std::make_shared<ObservableStockList>(QStringLiteral("Walks"), tickers)});
    doc->setStartDate(midnight(2010, 1, 1));
    doc->setFinishingDate(midnight(2010, 12, 31));
    doc->setInitialInvestment(10000.0f);
    doc->setDataSetFactoryProvider([] { return std::make_shared<marketdata::RandomWalkDataSetFactory>(); });
    IndexSet all;
    for (int i = 0; i < int(strategies.size()); ++i) all.insert(i);
    doc->strategiesController().setSelectionIndexes(all);
    doc->stockListsController().setSelectionIndex(0);
    return doc;
}

// Both conditions are needed: the document can report that it is idle while a worker thread is
// still alive. The wait keeps processing events, which the run may need to finish, and returns
// false after 60 seconds.
bool waitForTheEndOfTheRun(const QVDocument& doc)
{
    return QTest::qWaitFor([&] { return !doc.simulationIsRunning() && sim::ThreadWorker::liveWorkerCount() == 0; },
                           60000);
}

QStringList items(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

}  // namespace

TEST(DocumentResults, AFinishedRunShowsItsResultsAndAStoppedOneLeavesThem)
{
    test::RecordingAlertPresenter alerts;
    ResultsWindowController& results = ResultsWindowController::sharedInstance();

    // A download-only run does not need the results window.
    auto download = walkDocument({QStringLiteral("Only")}, QStringLiteral("AAA"));
    download->updateStockListData();
    ASSERT_TRUE(waitForTheEndOfTheRun(*download));
    EXPECT_EQ(download->resultsWindowController(), nullptr);

    // Strategies and tickers are given in the opposite order to the one expected in the pop-ups,
    // so the checks below also prove the sorting.
    auto doc = walkDocument({QStringLiteral("rising"), QStringLiteral("Falling")}, QStringLiteral("WALK RAND"));
    doc->toggleSimulation();
    // Checked right after the start: the document is tied to the shared controller before the run
    // has ended.
    EXPECT_EQ(doc->resultsWindowController(), &results);
    ASSERT_TRUE(waitForTheEndOfTheRun(*doc));
    ASSERT_TRUE(alerts.alerts.isEmpty()) << alerts.alerts.first().title.toStdString();
    ASSERT_TRUE(results.isWindowLoaded());
    EXPECT_TRUE(results.window().isVisible());
    EXPECT_EQ(items(*results.window().strategiesPopUp()), (QStringList{"Falling", "rising"}));
    EXPECT_EQ(items(*results.window().stocksPopUp()), (QStringList{"RAND", "WALK"}));
    // Holding the store keeps its address from being used again, so the later comparison of
    // pointers can be relied on to show a replacement.
    const ResultsStorePtr shown = results.displayedResultAccumulators();
    ASSERT_NE(results.resultAccumulatorsForSelection(), nullptr);

    // Another document's run, stopped during its analysis.
    auto other = walkDocument({QStringLiteral("Stopped")}, QStringLiteral("OTHER"));
    {
        // The gate lives only in this block. The first toggle starts the run, the second stops it
        // once the gate is reached, and the gate is gone before the wait for the end.
        test::DayGate gate;
        other->toggleSimulation();
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate.reached(); }, 60000));
        other->toggleSimulation();
    }
    ASSERT_TRUE(waitForTheEndOfTheRun(*other));
    // The stopped run leaves the very same store displayed, not an equal copy.
    EXPECT_EQ(results.displayedResultAccumulators(), shown);
    EXPECT_EQ(items(*results.window().strategiesPopUp()), (QStringList{"Falling", "rising"}));

    // The command shows the window wherever it was.
    results.window().hide();
    doc->showResultsWindow();
    EXPECT_TRUE(results.window().isVisible());
}
