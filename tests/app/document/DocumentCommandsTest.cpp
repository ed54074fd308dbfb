/*
 * Runs the document's commands without its real windows and checks what they change, what they
 * refuse and what they tell the user. Most commands work on the selection held by the strategies
 * and stock lists controllers, so the tests set the lists first, then the selection, then call the
 * command. The strategy editor follows the same selection, which lets a command be checked through
 * the editor's state. Alerts go to a recording presenter, installed for as long as it lives, and
 * are compared in the order in which they came.
 */
#include "DocumentTestSupport.h"

#include "app/StrategyWindowController.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using namespace qv::test;

namespace {
using Alert = RecordingAlertPresenter::Alert;

// Each sheet as its title and message, joined by " | ".
QStringList sheets(const RecordingAlertPresenter& alerts)
{
    // Beeps and modal alerts are left out and the order is kept, so the result can be compared
    // with the failed calls one by one.
    QStringList result;
    for (const Alert& a : alerts.alerts)
        if (a.kind == Alert::Sheet) result.append(a.title + QStringLiteral(" | ") + a.message);
    return result;
}
}  // namespace

TEST(DocumentCommands, DuplicatingCopiesEverySelectedStrategyDeeply)
{
    QVDocument doc;
    doc.setStrategyDescriptors({strategy("A", {rule("true")}), strategy("B"), strategy("C", {rule("false")})});
    // The selected rows have a gap between them. The copies are still added together at the end,
    // as rows 3 and 4, in the order of their originals, and become the new selection.
    doc.strategiesController().setSelectionIndexes({0, 2});
    doc.duplicateStrategies();
    EXPECT_EQ(strategyNames(doc), (QStringList{"A", "B", "C", "A Copy", "C Copy"}));
    EXPECT_EQ(doc.strategiesController().selectionList(), (QList<int>{3, 4}));
    const auto& original = doc.strategyDescriptors()[0];
    const auto& copy = doc.strategyDescriptors()[3];
    // The count is asserted first because the next line reads the first rule. Different pointers
    // there show that the rule itself was copied, so editing the copy's rule leaves the original
    // alone.
    ASSERT_EQ(copy->countOfSignalRuleDescriptors(), 1u);
    EXPECT_NE(copy->signalRuleDescriptors()[0], original->signalRuleDescriptors()[0]);
    EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Insert Strategies"));
    // One undo takes back both copies, so the command is a single step however many strategies
    // were selected.
    doc.undo();
    EXPECT_EQ(strategyNames(doc), (QStringList{"A", "B", "C"}));
}

TEST(DocumentCommands, TheEditorFollowsTheStrategySelection)
{
    QVDocument doc;
    StrategyWindowController& editor = doc.strategyWindowController();
    doc.setStrategyDescriptors({strategy("A", {rule("true"), rule("false")}), strategy("B")});
    // Setting the strategies selects none of them, so the editor starts without one to show.
    EXPECT_EQ(editor.contentView(), StrategyWindowController::ContentView::NoStrategySelected);
    EXPECT_EQ(editor.strategyDescriptionText(), QStringLiteral("No Selection."));
    doc.strategiesController().setSelectionIndex(0);
    EXPECT_EQ(editor.contentView(), StrategyWindowController::ContentView::Main);
    EXPECT_EQ(editor.signalRulesController().count(), 2);
    // Two selected strategies give the same view as none, and only the text tells the cases apart.
    // The rules of "A" must leave the rules controller too, or they could be edited while no
    // single strategy is shown.
    doc.strategiesController().setSelectionIndexes({0, 1});
    EXPECT_EQ(editor.contentView(), StrategyWindowController::ContentView::NoStrategySelected);
    EXPECT_EQ(editor.strategyDescriptionText(), QStringLiteral("Multiple Selection."));
    EXPECT_EQ(editor.signalRulesController().count(), 0);
    doc.strategiesController().setSelectionIndexes({});
    EXPECT_EQ(editor.strategyDescriptionText(), QStringLiteral("No Selection."));

    // Adding does three things in one call: it appends the strategy, selects it and shows the
    // editor with it.
    doc.addStrategy();
    EXPECT_TRUE(editor.isWindowVisible());
    EXPECT_EQ(editor.contentView(), StrategyWindowController::ContentView::Main);
    EXPECT_EQ(editor.shownStrategy(), doc.strategyDescriptors().back());
}

TEST(DocumentCommands, MenuItemsAreValidatedByTheirTitles)
{
    QVDocument doc;
    doc.setStrategyDescriptors({strategy("A"), strategy("B")});
    doc.setStockLists({stockList("L", "AAPL")});
    // Each case gives the two selections, the menu title and whether the item is enabled.
    // Duplicating and removing need a selected strategy, while editing needs exactly one, so {0,
    // 1} turns it off. Running a simulation and making signals need a selection in both tables,
    // and retrieving data needs only a list. The stop items stay off even with both selected, as
    // nothing has been started.
    const struct {
        IndexSet strategies;
        IndexSet lists;
        const char* title;
        bool enabled;
    } cases[] = {
        {{}, {}, "Duplicate Selected Strategies", false},
        {{0}, {}, "Duplicate Selected Strategies", true},
        {{}, {}, "Remove Selected Strategies", false},
        {{1}, {}, "Remove Selected Strategies", true},
        {{}, {}, "Edit Selected Strategy...", false},
        {{0}, {}, "Edit Selected Strategy...", true},
        {{0, 1}, {}, "Edit Selected Strategy...", false},
        {{}, {}, "Remove Selected Stock List", false},
        {{}, {0}, "Remove Selected Stock List", true},
        {{}, {}, "Add Strategy", true},
        {{}, {}, "Add Stock List", true},
        {{}, {}, "Save", true},
        {{0}, {}, "Run Simulation", false},
        {{}, {0}, "Run Simulation", false},
        {{0}, {0}, "Run Simulation", true},
        {{}, {0}, "Retrieve Stock List Data", true},
        {{0}, {}, "Retrieve Stock List Data", false},
        {{0}, {0}, "Stop Simulation", false},
        {{0}, {0}, "Stop Data Retrieval", false},
        {{0}, {}, "Make Signals", false},
        {{}, {0}, "Make Signals", false},
        {{0}, {0}, "Make Signals", true},
        {{}, {}, "Show Signals", true},
        {{}, {}, "Expression Library", true},
        {{}, {}, "Show Results", true},
        {{}, {}, "Show Charts", true},
    };
    for (const auto& c : cases) {
        // Both selections are set for every case, also when they are empty, so nothing carries
        // over from the case before.
        doc.strategiesController().setSelectionIndexes(c.strategies);
        doc.stockListsController().setSelectionIndexes(c.lists);
        EXPECT_EQ(doc.validateMenuItem(QString::fromLatin1(c.title)), c.enabled) << c.title;
    }
}

TEST(DocumentCommands, CompilingStopsAtTheFirstStrategyThatFails)
{
    // The presenter is declared before the document, so it is destroyed after it and still
    // receives whatever the document reports while going away.
    RecordingAlertPresenter alerts;
    alerts.modalAnswer = 1;  // "View Strategy"
    QVDocument doc;
    doc.setStrategyDescriptors({strategy("Good", {rule("true")}), strategy("Broken", {rule("true"), rule("GT(close(0)")}),
                                strategy("Third", {rule("also broken(")})});
    doc.strategiesController().setSelectionIndexes({0, 1, 2});
    // One broken strategy is enough to lose the whole result: the caller gets no value, not a list
    // holding just "Good".
    EXPECT_FALSE(doc.createStrategiesForSelection(false).has_value());
    // Exactly one beep and one modal alert. "Third" is broken as well, so going on after "Broken"
    // would add to this count.
    ASSERT_EQ(alerts.alerts.size(), 2);
    EXPECT_EQ(alerts.alerts[0].kind, Alert::Beep);
    EXPECT_EQ(alerts.alerts[1].kind, Alert::Modal);
    EXPECT_EQ(alerts.alerts[1].title, QStringLiteral("Strategy Errors"));
    EXPECT_EQ(alerts.alerts[1].message,
              QStringLiteral("Errors were found in the strategy 'Broken'. You should correct these errors in the strategy "
                             "window before continuing, or deselect the strategy in question."));
    EXPECT_EQ(alerts.alerts[1].buttons, (QStringList{"OK", "View Strategy"}));

    // "View Strategy" selects just that strategy, shows the editor and its drawer with the rows.
    StrategyWindowController& editor = doc.strategyWindowController();
    // The selection shrinks from three strategies to the one at index 1, since the editor can show
    // just a single strategy.
    EXPECT_EQ(doc.strategiesController().selectionList(), QList<int>{1});
    EXPECT_TRUE(editor.isWindowVisible());
    EXPECT_TRUE(editor.isCheckOutputDrawerOpen());
    const QString output = editor.checkOutput().toPlainText();
    EXPECT_EQ(output.count(QStringLiteral("Processing rule 1 ...")), 2);  // Good and Broken
    EXPECT_EQ(output.count(QStringLiteral("Processing rule 2 ...")), 1);  // the third was not compiled
}

TEST(DocumentCommands, CompilingAndChoosingStockListsTellWhyNothingCanStart)
{
    RecordingAlertPresenter alerts;
    QVDocument doc;
    // The checks run in a fixed order: first whether there are strategies at all, then whether one
    // is selected. Each refusal leaves one sheet, and the sheets are compared together at the end.
    EXPECT_FALSE(doc.createStrategiesForSelection(false));
    doc.setStrategyDescriptors({strategy("A", {rule("true")})});
    EXPECT_FALSE(doc.createStrategiesForSelection(false));
    doc.strategiesController().setSelectionIndex(0);
    const auto compiled = doc.createStrategiesForSelection(false);
    // An empty result means failure here, so the value is asserted before its size is read.
    ASSERT_TRUE(compiled.has_value());
    EXPECT_EQ(compiled->size(), 1u);

    EXPECT_FALSE(doc.createStockListsForSelection());
    doc.setStockLists({stockList("Empty", ""), stockList("Full", "AAPL MSFT")});
    EXPECT_FALSE(doc.createStockListsForSelection());
    // "Empty" comes first in the selection and has no tickers, so the call fails although "Full"
    // is selected as well.
    doc.stockListsController().setSelectionIndexes({0, 1});
    EXPECT_FALSE(doc.createStockListsForSelection());  // only the first selected list counts
    doc.stockListsController().setSelectionIndexes({1});
    const auto lists = doc.createStockListsForSelection();
    ASSERT_TRUE(lists.has_value());
    EXPECT_EQ(lists->front()->name(), QStringLiteral("Full"));

    // Five refused calls give five sheets in the order of the calls above. The two calls that
    // succeed add none.
    const QStringList expected{
        "No strategies have been created. | You need to create and select one or more strategies before you can "
        "perform a simulation or generate signals.",
        "No strategies have been selected. | Select one or more strategies before performing a simulation or "
        "generating signals.",
        "No stock lists have been created. | Create and select a stock list before running a simulation or "
        "generating signals.",
        "No stock lists have been selected. | Select a stock list before running a simulation or generating signals.",
        "The selected stock list has no valid stocks. | Check that only valid tickers have been entered in the "
        "selected stock list.",
    };
    EXPECT_EQ(sheets(alerts), expected);
}

TEST(DocumentCommands, AReasonIsShownAsItStands)
{
    RecordingAlertPresenter alerts;
    QVDocument doc;
    // The text holds format signs and markup. Formatting it once more would replace "%1" or "%s",
    // and showing it as rich text would swallow the tags, so it has to arrive letter by letter.
    doc.reportErrorToUserWithTitle(QStringLiteral("100% <b>sure</b>"), QStringLiteral("%1 %s %@ &amp;"));
    EXPECT_EQ(sheets(alerts), QStringList{QStringLiteral("100% <b>sure</b> | %1 %s %@ &amp;")});
}

TEST(DocumentCommands, ProgressViewsFollowTheControllersReports)
{
    QVDocument doc;
    doc.setProgressIndictorTextField(QStringLiteral("Retrieving data..."));
    doc.setSimulationProgress(42.5);
    EXPECT_EQ(doc.progressText(), QStringLiteral("Retrieving data..."));
    EXPECT_EQ(doc.simulationProgress(), 42.5);
    // Setting a figure makes the bar show a definite amount, so it must not be in its
    // indeterminate state.
    EXPECT_FALSE(doc.progressIsIndeterminate());
    // The reset clears the text and the amount together and stops the animation, so nothing of the
    // last run is left for the next one.
    doc.resetProgressIndicatorViews();
    EXPECT_EQ(doc.progressText(), QString());
    EXPECT_EQ(doc.simulationProgress(), 0.0);
    EXPECT_FALSE(doc.progressIsAnimating());
}

TEST(DocumentCommands, ToolbarItemsAreDescribedByTheDocument)
{
    QVDocument doc;
    const ToolbarItem run = doc.toolbarItemForItemIdentifier(QStringLiteral("RunSimulation"), true);
    EXPECT_EQ(run.label, QStringLiteral("Simulate"));
    EXPECT_TRUE(run.isView);
    EXPECT_EQ(run.minimumWidth, 32);
    const ToolbarItem add = doc.toolbarItemForItemIdentifier(QStringLiteral("AddStrategy"), true);
    EXPECT_EQ(add.label, QStringLiteral("Add Strategy"));
    EXPECT_EQ(add.paletteLabel, QStringLiteral("Add Strategy"));
    EXPECT_EQ(add.image, QStringLiteral("addstrategy"));
    // The item carries a callable that works on this document, so calling it takes the number of
    // strategies from 0 to 1. It must not be called after the document is gone.
    add.action();
    EXPECT_EQ(doc.countOfStrategyDescriptors(), 1);
    // An unknown identifier is not an error: the item keeps the identifier it was asked for but is
    // empty, and callers can test for that.
    const ToolbarItem unknown = doc.toolbarItemForItemIdentifier(QStringLiteral("Whatever"), true);
    EXPECT_EQ(unknown.identifier, QStringLiteral("Whatever"));
    EXPECT_TRUE(unknown.isEmpty());
    // The order counts, as it is the order from left to right in a new toolbar. The separator may
    // appear twice here, while the list of allowed items below names each kind once.
    EXPECT_EQ(doc.toolbarDefaultItemIdentifiers(),
              (QStringList{"AddStrategy", "AddStockList", "NSToolbarFlexibleSpaceItem", "ShowExpressionLibraryWindow",
                           "NSToolbarSeparatorItem", "ShowChartWindow", "NSToolbarSeparatorItem", "GenerateSignals",
                           "RunSimulation"}));
    EXPECT_EQ(doc.toolbarAllowedItemIdentifiers(),
              (QStringList{"NSToolbarSeparatorItem", "NSToolbarSpaceItem", "NSToolbarFlexibleSpaceItem",
                           "NSToolbarCustomizeToolbarItem", "AddStrategy", "DuplicateStrategy", "AddStockList",
                           "GenerateSignals", "RunSimulation", "ShowChartWindow", "ShowExpressionLibraryWindow"}));
    // Only divider 0 has a lower limit: a proposal of 10 becomes 50 there, and divider 1 keeps its
    // 10.
    EXPECT_EQ(QVDocument::splitViewConstrainMinCoordinate(10.0, 0), 50.0);
    EXPECT_EQ(QVDocument::splitViewConstrainMinCoordinate(10.0, 1), 10.0);
}
