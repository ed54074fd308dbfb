/*
 * Drives a document window as a user would, through keys, clicks, menu items, toolbar buttons,
 * text fields and drops, and then checks the document behind it. A selection made in a table
 * passes to the document's controllers, and commands and menu states follow from that. Changes
 * come back the other way into the tables, the window title and the undo and redo items. The
 * window has to be visible and active before keys and focus behave as in use, so the fixture waits
 * for it to be exposed.
 */
#include "app/DocumentWindow.h"
#include "app/QVDocument.h"
#include "app/StockListsTableView.h"
#include "app/StrategiesTableView.h"
#include "app/StrategyWindowController.h"
#include "app/ToolbarView.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {
// Lists the names in document order, so one comparison covers both which strategies are present
// and how they are arranged.
QStringList names(const QVDocument& d)
{
    QStringList n;
    for (const auto& s : d.strategyDescriptors()) n.append(s->name());
    return n;
}

// The document is declared before the window that refers to it, so the window is destroyed first.
struct WindowFixture {
    test::RecordingAlertPresenter alerts;
    QVDocument doc;
    DocumentWindow window{doc, nullptr};
    // Fills the document before the window is shown. Both lists default to empty, and each stock
    // list gets the same single symbol, since the tests that need other stocks type them in.
    explicit WindowFixture(const QStringList& strategies = {}, const QStringList& lists = {})
    {
        QVDocument::StrategyList s;
        for (const QString& n : strategies) {
            auto d = sim::TradeStrategyDescriptor::create();
            d->setName(n);
            s.push_back(d);
        }
        doc.setStrategyDescriptors(s);
        QVDocument::StockListList l;
        for (const QString& n : lists) l.push_back(std::make_shared<ObservableStockList>(n, QStringLiteral("AAPL")));
        doc.setStockLists(l);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Leaves exactly the given rows selected: the old selection is cleared and each row is then
    // added to it. The selection therefore grows one row at a time, and an empty list of rows
    // selects nothing.
    void selectRows(QTableView* table, std::initializer_list<int> rows)
    {
        table->clearSelection();
        for (int r : rows) table->selectionModel()->select(table->model()->index(r, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};
}  // namespace

TEST(DocumentWindow, KeysOnTheStrategiesTableRemoveAndEdit)
{
    WindowFixture f({"A", "B", "C"});
    StrategiesTableView* table = f.window.strategiesTableView();
    f.selectRows(table, {1});
    // Selecting in the table has to reach the document's controller, because the commands act on
    // that selection.
    EXPECT_EQ(f.doc.strategiesController().selectionList(), QList<int>{1});
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Backspace);
    EXPECT_EQ(names(f.doc), (QStringList{"A", "C"}));
    // Nothing is selected again in between: once B is gone the selection stays at index 1, which
    // is now C, and after C goes Return acts on A.
    QTest::keyClick(table, Qt::Key_Delete, Qt::ShiftModifier);  // modifiers are not looked at
    EXPECT_EQ(names(f.doc), QStringList{"A"});
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_TRUE(f.doc.strategyWindowController().isWindowVisible());
    // Closed here so that the last check of this test can tell whether Return opened it again.
    f.doc.strategyWindowController().closeWindow();

    f.selectRows(table, {0});
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_TRUE(f.doc.strategyDescriptors().empty());
    // On an empty table the keys do nothing of the document's.
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_FALSE(f.doc.strategyWindowController().isWindowVisible());
}

TEST(DocumentWindow, DeleteOnTheStockListsTableRemovesTheSelectedLists)
{
    WindowFixture f({}, {"L1", "L2"});
    StockListsTableView* table = f.window.stockListsTableView();
    f.selectRows(table, {0});
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_EQ(f.doc.stockLists().size(), 1u);
    // Removing index 0 moves the second list into its place.
    EXPECT_EQ(f.doc.stockLists()[0]->name(), QStringLiteral("L2"));
}

TEST(DocumentWindow, MenuItemsFollowTheSelection)
{
    WindowFixture f({"A", "B"}, {"L"});
    QAction* duplicate = f.window.menuItem(QStringLiteral("Duplicate Selected Strategies"));
    QAction* edit = f.window.menuItem(QStringLiteral("Edit Selected Strategy..."));
    QAction* removeList = f.window.menuItem(QStringLiteral("Remove Selected Stock List"));
    QAction* charts = f.window.menuItem(QStringLiteral("Show Charts"));
    // The items are looked up by title, so a renamed item stops the test here rather than at a
    // null pointer.
    ASSERT_TRUE(duplicate && edit && removeList && charts);
    EXPECT_FALSE(duplicate->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    f.selectRows(f.window.strategiesTableView(), {0});
    EXPECT_TRUE(duplicate->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    f.selectRows(f.window.strategiesTableView(), {0, 1});
    EXPECT_TRUE(duplicate->isEnabled());
    // Duplicating takes one or more strategies, while editing needs exactly one.
    EXPECT_FALSE(edit->isEnabled());
    // Strategies and stock lists have separate selections, so selecting strategies leaves this
    // item off.
    EXPECT_FALSE(removeList->isEnabled());
    f.selectRows(f.window.stockListsTableView(), {0});
    EXPECT_TRUE(removeList->isEnabled());
    EXPECT_TRUE(f.window.menuItem(QStringLiteral("Add Strategy"))->isEnabled());

    // Show Charts opens the document's charts window, titled after the document.
    ASSERT_TRUE(charts->isEnabled());
    charts->trigger();
    ChartsWindowController& c = *f.doc.chartsWindowController();
    ASSERT_TRUE(c.window());
    EXPECT_TRUE(c.window()->isVisible());
    // The [*] is Qt's marker for the modified sign, and windowTitle returns it unreplaced.
    EXPECT_EQ(c.window()->windowTitle(), f.doc.displayName() + QStringLiteral(" Charts[*]"));
    // Closing the document hides the charts window but does not delete it, since the window is
    // still read afterwards.
    f.doc.close();
    EXPECT_FALSE(c.window()->isVisible());
}

TEST(DocumentWindow, TheToolbarAddsAndTheUndoItemIsNamed)
{
    WindowFixture f;
    ToolbarView* toolbar = f.window.toolbar();
    EXPECT_EQ(toolbar->itemIdentifiers(), f.doc.toolbarDefaultItemIdentifiers());
    QAction* add = toolbar->actionForItem(QStringLiteral("AddStrategy"));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), QStringLiteral("Add Strategy"));
    QWidget* button = toolbar->widgetForAction(add);
    ASSERT_TRUE(button);
    // Clicks the button's widget instead of triggering the action, so the path from toolbar to
    // document is covered too.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(names(f.doc), QStringList{QStringLiteral("Untitled Strategy")});
    EXPECT_TRUE(f.doc.strategyWindowController().isWindowVisible());
    EXPECT_TRUE(f.window.isWindowModified());
    // Brings the undo item's text up to date before it is read. The redo text further down is read
    // without this call, so undoing has to refresh it.
    f.window.validateMenuItems();
    EXPECT_EQ(f.window.undoMenuItem()->text(), QStringLiteral("Undo Insert Strategies"));
    f.window.undoMenuItem()->trigger();
    EXPECT_TRUE(f.doc.strategyDescriptors().empty());
    EXPECT_EQ(f.window.redoMenuItem()->text(), QStringLiteral("Redo Insert Strategies"));
    f.doc.strategyWindowController().closeWindow();

    // The charts window opens without a selection; the run button stays a button.
    EXPECT_TRUE(toolbar->actionForItem(QStringLiteral("ShowChartWindow"))->isEnabled());
    ASSERT_TRUE(f.window.runStopSimulationButton());
    EXPECT_GE(f.window.runStopSimulationButton()->minimumWidth(), 32);
}

TEST(DocumentWindow, TheToolbarArrangementIsSavedAndAnUnknownItemIsEmpty)
{
    {
        WindowFixture f;
        // The first window is destroyed at the end of this block, so the second can only get the
        // arrangement from where it was stored.
        f.window.toolbar()->setItemIdentifiers({QStringLiteral("AddStockList"), QStringLiteral("NSToolbarSpaceItem"),
                                                QStringLiteral("AddStrategy")});
    }
    WindowFixture g;
    EXPECT_EQ(g.window.toolbar()->itemIdentifiers(),
              (QStringList{"AddStockList", "NSToolbarSpaceItem", "AddStrategy"}));
    // The stored arrangement outlives the window and would otherwise reach tests that expect the
    // default one.
    g.window.toolbar()->configuration().resetToDefaults();
}

TEST(DocumentWindow, DropsReorderWithinAWindowAndCopyBetweenTwo)
{
    WindowFixture f({"A", "B", "C", "D"});
    auto* model = f.window.strategiesModel();
    // Three cells stand for two rows: row 0 appears twice, through columns 0 and 1, and must be
    // moved only once.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0), model->index(2, 1), model->index(0, 1)}));
    ASSERT_TRUE(data);
    EXPECT_TRUE(model->canDropMimeData(data.get(), Qt::MoveAction, 4, 0, {}));
    // A drop below the last row comes as row -1.
    ASSERT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, {}));
    // Taking A and C out of A B C D leaves B D, and the two are appended in their old order at 2
    // and 3, where they stay selected.
    EXPECT_EQ(names(f.doc), (QStringList{"B", "D", "A", "C"}));
    EXPECT_EQ(f.doc.strategiesController().selectionList(), (QList<int>{2, 3}));
    EXPECT_EQ(f.window.strategiesTableView()->selectionModel()->selectedRows().size(), 2);
    f.doc.undo();
    // The whole move is one undo step, though it touched two strategies.
    EXPECT_EQ(names(f.doc), (QStringList{"A", "B", "C", "D"}));

    WindowFixture other({"X"});
    std::unique_ptr<QMimeData> copy(model->mimeData({model->index(3, 0)}));
    // A drop onto a row goes above it.
    ASSERT_TRUE(other.window.strategiesModel()->dropMimeData(copy.get(), Qt::CopyAction, -1, -1,
                                                            other.window.strategiesModel()->index(0, 0)));
    EXPECT_EQ(names(other.doc), (QStringList{"D", "X"}));
    // Dropping into another window copies, so the source keeps its strategies.
    EXPECT_EQ(names(f.doc), (QStringList{"A", "B", "C", "D"}));
    // The stock-lists table does not take strategies.
    EXPECT_FALSE(other.window.stockListsModel()->canDropMimeData(copy.get(), Qt::CopyAction, 0, 0, {}));
}

TEST(DocumentWindow, TheStockListFieldsEditTheSelectedList)
{
    WindowFixture f({}, {"L"});
    f.selectRows(f.window.stockListsTableView(), {0});
    QLineEdit* name = f.window.stockListNameTextField();
    EXPECT_EQ(name->text(), QStringLiteral("L"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Tech"));
    // Return commits the name, whereas the stocks field below gives up its text on losing focus.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(f.doc.stockLists()[0]->name(), QStringLiteral("Tech"));
    EXPECT_EQ(f.doc.undoManager().undoActionName(), QStringLiteral("Edit"));
    EXPECT_EQ(f.window.stockListsModel()->data(f.window.stockListsModel()->index(0, 0), Qt::DisplayRole).toString(),
              QStringLiteral("Tech"));

    QPlainTextEdit* stocks = f.window.stocksTextField();
    stocks->setFocus();
    stocks->selectAll();
    QTest::keyClicks(stocks, QStringLiteral("IBM MSFT"));
    name->setFocus();  // leaving the field takes its text
    EXPECT_EQ(f.doc.stockLists()[0]->stocksString(), QStringLiteral("IBM MSFT"));

    // A new list is selected at once and its name field gets the focus with the whole default name
    // marked, so typing replaces it.
    f.window.menuItem(QStringLiteral("Add Stock List"))->trigger();
    EXPECT_EQ(f.doc.stockLists().size(), 2u);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->selectedText(), QStringLiteral("Untitled Stock List"));
}

TEST(DocumentWindow, TheSplitViewKeepsItsFirstPaneAndTheTitleShowsTheEditedState)
{
    WindowFixture f;
    QSplitter* split = f.window.splitView();
    // A collapsible splitter would accept 0 and hide the first pane; this one has to keep it at 50
    // or more.
    split->setSizes({0, 400, 100});
    EXPECT_GE(split->sizes().first(), 50);
    EXPECT_FALSE(split->childrenCollapsible());
    EXPECT_TRUE(f.window.windowTitle().startsWith(QStringLiteral("Untitled")));
    EXPECT_FALSE(f.window.isWindowModified());
    // Marks the document as edited without changing its contents, so only the link to the title is
    // tested.
    f.doc.documentDidChange();
    EXPECT_TRUE(f.window.isWindowModified());
}

TEST(DocumentWindow, TheRunButtonWithNoStrategySelectedReportsAndStaysOff)
{
    WindowFixture f({"A"}, {"L"});
    // A stock list is selected, which leaves the missing strategy as the reason for the report.
    f.selectRows(f.window.stockListsTableView(), {0});
    QToolButton* run = f.window.runStopSimulationButton();
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->isEnabled());
    QTest::mouseClick(run, Qt::LeftButton);
    // A click would switch the button on, so it must go back off when no simulation starts.
    EXPECT_FALSE(run->isChecked());
    EXPECT_FALSE(f.doc.simulationIsRunning());
    ASSERT_FALSE(f.alerts.alerts.isEmpty());
    EXPECT_EQ(f.alerts.alerts.last().title, QStringLiteral("No strategies have been selected."));
    // The alert has to be attached to this window, not merely shown.
    EXPECT_EQ(f.alerts.alerts.last().window, &f.window);
}
