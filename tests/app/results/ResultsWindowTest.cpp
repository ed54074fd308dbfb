// The results window: its set-up, the toolbar, the view switch, the choosers and the kept
// scroll positions, over a suite of the shipped configuration.
#include "ResultsTestSupport.h"
#include "app/DetailedResultsTableModel.h"
#include "app/MergedColumnTableView.h"
#include "app/ResultsWindow.h"
#include "app/ResultsWindowController.h"
#include "app/SegmentedControl.h"
#include "app/SummaryResultsTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using Controller = ResultsWindowController;

namespace {

class ResultsWindowTest : public ::testing::Test {
protected:
    // The analyzer is a temporary and nothing is returned: the tests later call loadResults
    // without handing the controller any results, so this has to run first. beta and BBB are given
    // before Alpha and AAA, so the order expected in the choosers is not the order of input.
    void runSuite()
    {
        test::analyzerFor({test::aboveTen(QStringLiteral("beta")), test::aboveTen(QStringLiteral("Alpha"))},
                          {test::randomWalk(400, 11, QStringLiteral("BBB")), test::randomWalk(400, 12, QStringLiteral("AAA"))})
            ->analyze();
    }
    ResultsWindow& window() { return controller.window(); }
    // Looks the expected accumulators up in the store the controller is showing, so tests can
    // compare them with a selection as pointers: they must be the same object, not just an equal
    // one.
    AccumulatorSetPtr pair(const QString& strategy, const QString& stock)
    {
        return Controller::resultAccumulatorsForTopLevelDictionary(controller.displayedResultAccumulators().get(), strategy,
                                                                   stock);
    }

    Controller controller{ResultsConfiguration::fromResource()};
};

}  // namespace

TEST_F(ResultsWindowTest, TheWindowIsSetUpWhenItIsFirstNeeded)
{
    // Has to be asked before window(), since that call is what loads the window.
    EXPECT_FALSE(controller.isWindowLoaded());
    ResultsWindow& w = window();
    EXPECT_TRUE(controller.isWindowLoaded());
    EXPECT_EQ(ResultsWindow::intercellSpacing(*w.finalResultsTableView()), QSize(1, 1));
    EXPECT_EQ(ResultsWindow::intercellSpacing(*w.intermediatesTableView()), QSize(0, 5));

    const SegmentedControl& segments = *w.segmentedControl();
    ASSERT_EQ(segments.segmentCount(), 3);
    QStringList labels;
    for (int i = 0; i < 3; ++i) {
        labels << segments.labelForSegment(i);
        EXPECT_EQ(segments.widthForSegment(i), 70.0);
    }
    EXPECT_EQ(labels, (QStringList{"Summary", "Charts", "Detailed"}));
    // The three segments take 3 times 70 = 210, so the control's minimum is 10 more than their
    // sum.
    EXPECT_EQ(segments.minimumWidth(), 220);
    EXPECT_EQ(segments.selectedSegment(), 0);
    EXPECT_EQ(w.tabView()->currentIndex(), 0);

    QToolBar* toolbar = w.toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->objectName(), QStringLiteral("ResultsWindowToolbar"));
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(toolbar->isMovable());
    QStringList items;
    // Separators are recognised by their kind and given the separator's identifier, so the row of
    // actions can be compared with the list of identifiers, positions included.
    for (QAction* action : toolbar->actions()) items << (action->isSeparator() ? ToolbarItem::SeparatorItemIdentifier : action->objectName());
    EXPECT_EQ(items, controller.toolbarDefaultItemIdentifiers());
    EXPECT_EQ(controller.toolbarDefaultItemIdentifiers(),
              (QStringList{"ResultsTypeString", "NSToolbarSeparatorItem", "StrategyNameString", "StockNameString",
                           "NSToolbarSeparatorItem", "SynchronizeString"}));
    // The allowed list names the separator once although the default toolbar uses it twice, and
    // adds the two kinds of space.
    EXPECT_EQ(controller.toolbarAllowedItemIdentifiers(),
              (QStringList{"NSToolbarSeparatorItem", "NSToolbarSpaceItem", "NSToolbarFlexibleSpaceItem", "ResultsTypeString",
                           "StrategyNameString", "StockNameString", "SynchronizeString"}));
}

TEST_F(ResultsWindowTest, EachToolbarItemShowsItsControl)
{
    ResultsWindow& w = window();
    // SynchronizeString has a control but an empty label, so an empty label does not mean that the
    // item is unknown. An unknown identifier still gives an item that keeps the identifier, with
    // no view and a size of 0 by 0.
    const struct {
        QString identifier, label;
        QWidget* view;
    } cases[] = {
        {"ResultsTypeString", "Results Type", w.segmentedControl()},
        {"StrategyNameString", "Strategy", w.strategiesPopUp()},
        {"StockNameString", "Stock", w.stocksPopUp()},
        {"SynchronizeString", "", w.synchronizeScrollbarsButton()},
        {"NoSuchItem", "", nullptr},
    };
    for (const auto& c : cases) {
        for (bool inserted : {true, false}) {
            const ToolbarItem item = controller.toolbarItemForItemIdentifier(c.identifier, inserted);
            EXPECT_EQ(item.identifier, c.identifier);
            EXPECT_EQ(item.label, c.label);
            EXPECT_EQ(item.paletteLabel, c.label);
            EXPECT_EQ(item.isView, c.view != nullptr);
            EXPECT_EQ(controller.viewForToolbarItemIdentifier(c.identifier), c.view);
            // The expected minimum is the size hint, raised in each direction to the control's own
            // minimum where that is larger. The check after the loop pins it for the segments at
            // 220 wide.
            const QSize size = c.view ? c.view->sizeHint().expandedTo(c.view->minimumSize()) : QSize(0, 0);
            EXPECT_EQ(QSize(item.minimumWidth, item.minimumHeight), size);
        }
    }
    EXPECT_EQ(w.segmentedControl()->sizeHint().expandedTo(w.segmentedControl()->minimumSize()).width(), 220);
}

TEST_F(ResultsWindowTest, LoadingResultsFillsTheChoosersAndShowsTheFirstPairInTheCurrentView)
{
    runSuite();
    ResultsWindow& w = window();
    // Detailed is chosen before the results are loaded, to show that loading keeps the current
    // view instead of going back to Summary.
    w.segmentedControl()->setSelectedSegment(2);
    controller.changeSelectedTab();
    controller.loadResults();
    EXPECT_EQ(w.segmentedControl()->selectedSegment(), 2);
    EXPECT_EQ(w.tabView()->currentIndex(), 2);

    const auto items = [](const QComboBox& box) {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
        return texts;
    };
    EXPECT_EQ(items(*w.strategiesPopUp()), (QStringList{"Alpha", "beta"}));
    EXPECT_EQ(items(*w.stocksPopUp()), (QStringList{"AAA", "BBB"}));
    EXPECT_EQ(controller.resultAccumulatorsForSelection(), pair("Alpha", "AAA"));
    EXPECT_EQ(controller.summaryTableModel().selection(), pair("Alpha", "AAA"));
    // One row per day plus a signal row between each two days: 400 + 399 = 799.
    EXPECT_EQ(controller.detailedTableModel().rowCount(), 2 * 400 - 1);
    EXPECT_EQ(controller.charts().chartViews().size(), controller.resultsConfiguration().chartResults().size());

    w.stocksPopUp()->setCurrentIndex(1);
    // The test calls the handler itself after moving the chooser. The summary, the detailed table
    // and the charts all have to follow the selection, and each is checked at a different step.
    controller.changeSelectedStock();
    EXPECT_EQ(controller.resultAccumulatorsForSelection(), pair("Alpha", "BBB"));
    EXPECT_EQ(controller.detailedTableModel().selection(), pair("Alpha", "BBB"));
    w.strategiesPopUp()->setCurrentIndex(1);
    controller.changeSelectedStrategy();
    // Only the strategy was changed, so the stock chosen before, BBB, stays.
    EXPECT_EQ(controller.charts().selection(), pair("beta", "BBB"));
    // The detailed table's columns take their configured widths.
    EXPECT_EQ(w.intermediatesTableView()->columnWidth(0), controller.resultsConfiguration().intermediateResults()[0].columnWidth);

    // Choosing a segment shows its view.
    w.segmentedControl()->setSelectedSegment(1);
    controller.changeSelectedTab();
    EXPECT_EQ(w.tabView()->currentWidget(), w.chartsScrollView());
}

TEST_F(ResultsWindowTest, WithoutResultsTheChoosersStayEmptyAndTheViewsAreNotReloaded)
{
    runSuite();
    controller.loadResults();
    const auto shown = controller.resultAccumulatorsForSelection();
    ASSERT_NE(shown, nullptr);
    // An empty store replaces the one with results. The selection becomes null, but the models are
    // left as they were, so they keep the last pair they showed and its 799 rows.
    controller.setDisplayedResultAccumulators(std::make_shared<ResultsStore>());
    controller.loadResults();
    EXPECT_EQ(window().strategiesPopUp()->count(), 0);
    EXPECT_EQ(window().stocksPopUp()->count(), 0);
    EXPECT_EQ(controller.resultAccumulatorsForSelection(), nullptr);
    EXPECT_EQ(controller.summaryTableModel().selection(), shown);
    EXPECT_EQ(controller.detailedTableModel().rowCount(), 2 * 400 - 1);
}

TEST_F(ResultsWindowTest, WithSynchronizeOnAnotherPairKeepsTheScrollPositions)
{
    runSuite();
    ResultsWindow& w = window();
    // The window has to be small and shown, with events processed, so that the layout gives the
    // scroll bars a range to move in.
    w.resize(700, 500);
    controller.showWindow();
    w.segmentedControl()->setSelectedSegment(2);
    controller.changeSelectedTab();
    controller.loadResults();
    QApplication::processEvents();

    // Without it another pair starts at its first day.
    QScrollBar& rows = *w.intermediatesTableView()->verticalScrollBar();
    // A scroll bar limits a value to its range, so with a maximum of 1000 or less the position
    // kept later could be the end of the bar rather than the place set here.
    ASSERT_GT(rows.maximum(), 1000);
    rows.setValue(1000);
    w.stocksPopUp()->setCurrentIndex(1);
    controller.changeSelectedStock();
    EXPECT_EQ(rows.value(), 0);

    // The same steps as above, now with the button checked: the position stays at 1000 where it
    // went back to 0 before.
    w.synchronizeScrollbarsButton()->setChecked(true);
    rows.setValue(1000);
    w.stocksPopUp()->setCurrentIndex(0);
    controller.changeSelectedStock();
    EXPECT_EQ(rows.value(), 1000);

    w.segmentedControl()->setSelectedSegment(1);
    controller.changeSelectedTab();
    QApplication::processEvents();
    QScrollBar& days = *w.chartsScrollView()->horizontalScrollBar();
    ASSERT_GT(days.maximum(), 800);
    days.setValue(800);
    w.stocksPopUp()->setCurrentIndex(1);
    controller.changeSelectedStock();
    EXPECT_EQ(days.value(), 800);
    // The table, hidden meanwhile, is back where it was when it is shown again.
    w.segmentedControl()->setSelectedSegment(2);
    controller.changeSelectedTab();
    EXPECT_EQ(rows.value(), 1000);
}
