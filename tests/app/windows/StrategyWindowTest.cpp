/*
 * Drives the strategy editor window over a document holding two strategies, and checks that edits
 * reach the descriptors and that changes to the descriptors come back to the window. The
 * document's strategy selection decides what is shown: one selected strategy brings up its fields
 * and rules, several bring up a placeholder. Deleting, dropping and editing rules go through the
 * window's table or model, and the results are then read from the document, the undo names and the
 * refreshed rows.
 */
#include "app/DocumentWindow.h"
#include "app/QVDocument.h"
#include "app/SignalsTableView.h"
#include "app/StrategyWindow.h"
#include "app/StrategyWindowController.h"
#include "app/ToolbarView.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {
// Sets only the expression and leaves the rest at its defaults; the drop test relies on the
// default being a market order without a price.
sim::SignalRuleDescriptorPtr rule(const QString& expression)
{
    auto r = std::make_shared<sim::SignalRuleDescriptor>();
    r->setExpressionString(expression);
    return r;
}

// The editor controller belongs to the document and is only referred to here, so the document has
// to be declared before it.
struct EditorFixture {
    test::RecordingAlertPresenter alerts;
    QVDocument doc;
    DocumentWindow documentWindow{doc, nullptr};
    StrategyWindowController& editor = doc.strategyWindowController();
    StrategyWindow* window = nullptr;
    EditorFixture()
    {
        auto s = sim::TradeStrategyDescriptor::create();
        s->setName(QStringLiteral("S"));
        // The second expression lacks a closing parenthesis, which is what makes the strategy
        // check fail.
        s->setSignalRuleDescriptors({rule("true"), rule("GT( close(0)"), rule("false")});
        auto t = sim::TradeStrategyDescriptor::create();
        // The second strategy is there so that a multiple selection is possible.
        doc.setStrategyDescriptors({s, t});
        // Selected before the window opens, so it comes up with S instead of the placeholder.
        doc.strategiesController().setSelectionIndex(0);
        editor.showWindow();
        window = qobject_cast<StrategyWindow*>(editor.window());
        // Fatal googletest assertions cannot be used in a constructor, so a wrong window type is
        // only reported here.
        EXPECT_TRUE(window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Closes the window while the document and the alert recorder still exist, since members are
    // destroyed after this body.
    ~EditorFixture() { editor.closeWindow(); }
    // Reads the rules from the first strategy in the document, not from the table, so a check
    // cannot pass on what the table shows alone.
    QStringList expressions() const
    {
        QStringList e;
        for (const auto& r : doc.strategyDescriptors()[0]->signalRuleDescriptors()) e.append(r->expressionString());
        return e;
    }
};
}  // namespace

TEST(StrategyWindow, ShowsTheSelectedStrategyOrThePlaceholder)
{
    EditorFixture f;
    EXPECT_EQ(f.window->contentStack()->currentWidget(), f.window->mainContentView());
    EXPECT_EQ(f.window->nameField()->text(), QStringLiteral("S"));
    EXPECT_EQ(f.window->signalRulesModel()->rowCount(), 3);
    f.doc.strategiesController().setSelectionIndexes({0, 1});
    EXPECT_EQ(f.window->contentStack()->currentWidget(), f.window->noStrategySelectedBox());
    EXPECT_EQ(f.window->noStrategySelectedBox()->findChild<QLabel*>()->text(), QStringLiteral("Multiple Selection."));
    // These commands need a single strategy. The title is streamed into the failure text to tell
    // which one broke.
    for (const char* title : {"Add Signal Rule", "Check Strategy", "Toggle Check Drawer"})
        EXPECT_FALSE(f.window->menuItem(QString::fromLatin1(title))->isEnabled()) << title;
    f.doc.strategiesController().setSelectionIndex(0);
    EXPECT_TRUE(f.window->menuItem(QStringLiteral("Check Strategy"))->isEnabled());

    // Editing the name field renames the strategy, one undo step named "Edit".
    f.window->nameField()->setFocus();
    f.window->nameField()->selectAll();
    QTest::keyClicks(f.window->nameField(), QStringLiteral("Momentum"));
    QTest::keyClick(f.window->nameField(), Qt::Key_Return);
    EXPECT_EQ(f.doc.strategyDescriptors()[0]->name(), QStringLiteral("Momentum"));
    EXPECT_EQ(f.doc.undoManager().undoActionName(), QStringLiteral("Edit"));
    f.doc.undo();
    // The undo happens in the document, so the field has to follow the descriptor and not just its
    // own input.
    EXPECT_EQ(f.window->nameField()->text(), QStringLiteral("S"));
}

TEST(StrategyWindow, TheCheckOpensTheDrawerWithTheCompilationsRows)
{
    EditorFixture f;
    EXPECT_FALSE(f.window->checkOutputDrawer()->isVisible());
    QAction* check = f.window->toolbar()->actionForItem(QStringLiteral("CheckStrategy"));
    ASSERT_TRUE(check);
    QTest::mouseClick(f.window->toolbar()->widgetForAction(check), Qt::LeftButton);
    EXPECT_TRUE(f.window->checkOutputDrawer()->isVisible());
    const QString shown = f.window->checkOutputTextView()->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Processing rule 1 ...")));
    // Rule 2 does not parse, so the output ends in a failure although rule 1 is processed.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Check failed\n\n")));
    EXPECT_EQ(shown, f.editor.checkOutput().toPlainText());

    // Closed with the drawer open, the window brings it back when shown again.
    f.window->close();
    // Closing the window counts the drawer as closed, so reopening it below depends on a separate
    // memory that it was open.
    EXPECT_FALSE(f.editor.isCheckOutputDrawerOpen());
    f.editor.showWindow();
    EXPECT_TRUE(f.window->checkOutputDrawer()->isVisible());
}

TEST(StrategyWindow, DeleteRemovesTheSelectedRulesAndBeepsWithoutASelection)
{
    EditorFixture f;
    SignalsTableView* table = f.window->signalRulesTableView();
    table->setFocus();
    table->clearSelection();
    // Drops whatever was recorded during set-up, so the single alert below is due to the key.
    f.alerts.alerts.clear();
    QTest::keyClick(table, Qt::Key_Backspace);
    ASSERT_EQ(f.alerts.alerts.size(), 1);
    EXPECT_EQ(f.alerts.alerts[0].kind, test::RecordingAlertPresenter::Alert::Beep);
    // Row 1 is the broken rule, so its removal leaves the two simple ones.
    table->selectionModel()->select(table->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_Backspace, Qt::ControlModifier);  // not with a modifier
    // Control with Backspace leaves all three rules, unlike the strategies table of the document
    // window, where modifiers make no difference.
    EXPECT_EQ(f.expressions().size(), 3);
    QTest::keyClick(table, Qt::Key_Backspace);
    EXPECT_EQ(f.expressions(), (QStringList{"true", "false"}));
    EXPECT_EQ(f.doc.undoManager().undoActionName(), QStringLiteral("Delete Signal Rule"));

    // The table follows the rule list also when undo and redo change it.
    f.doc.undo();
    EXPECT_EQ(f.window->signalRulesModel()->rowCount(), 3);
    // Column 2 shows the expression, so this proves that the removed rule came back in its old
    // place.
    EXPECT_EQ(f.window->signalRulesModel()->data(f.window->signalRulesModel()->index(1, 2), Qt::DisplayRole).toString(),
              QStringLiteral("GT( close(0)"));
    f.doc.redo();
    EXPECT_EQ(f.window->signalRulesModel()->rowCount(), 2);
    // Goes straight to the descriptor, past the window and its model, and the table still has to
    // show the new row.
    f.doc.strategyDescriptors()[0]->insertObjectInSignalRuleDescriptorsAtIndex(rule("inserted"), 0);
    EXPECT_EQ(f.window->signalRulesModel()->data(f.window->signalRulesModel()->index(0, 2), Qt::DisplayRole).toString(),
              QStringLiteral("inserted"));
}

TEST(StrategyWindow, RulesAreDroppedThroughTheModel)
{
    EditorFixture f;
    auto* model = f.window->signalRulesModel();
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0), model->index(1, 0)}));
    // Row 3 lies past the last rule: taking out the first two leaves "false", and they are
    // appended after it in their old order.
    ASSERT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_EQ(f.expressions(), (QStringList{"false", "true", "GT( close(0)"}));
    // The moved rows are selected at their new place, so a next command acts on them.
    EXPECT_EQ(f.window->signalRulesTableView()->selectionModel()->selectedRows().size(), 2);

    // An edit in a cell goes through the rule, and the price cells follow the order type.
    const QModelIndex price = model->index(0, 4);
    EXPECT_FALSE(model->flags(price) & Qt::ItemIsEditable);  // market orders have no price
    ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Limit Order"), Qt::EditRole));
    EXPECT_TRUE(model->flags(price) & Qt::ItemIsEditable);
    EXPECT_EQ(f.doc.undoManager().undoActionName(), QStringLiteral("Signal Rule Edit"));
}

TEST(StrategyWindow, TheDefaultToolbarLeavesOutTheEmptyItem)
{
    EditorFixture f;
    EXPECT_EQ(f.window->toolbar()->itemIdentifiers(), f.editor.toolbarDefaultItemIdentifiers());
    f.window->toolbar()->setItemIdentifiers({QStringLiteral("RemoveSignalRule"), QStringLiteral("CheckStrategy")});
    QAction* remove = f.window->toolbar()->actionForItem(QStringLiteral("RemoveSignalRule"));
    ASSERT_TRUE(remove);
    // The identifier is accepted and yields an action, but one without text or icon that stays
    // disabled.
    EXPECT_TRUE(remove->text().isEmpty());
    EXPECT_TRUE(remove->icon().isNull());
    EXPECT_FALSE(remove->isEnabled());
    // Puts the default arrangement back, so the one set here does not carry over to later windows.
    f.window->toolbar()->configuration().resetToDefaults();
}
