/*
 * Drives a document's strategy editor through its methods: rules are added, duplicated, removed,
 * dragged and checked, and the outcome is read back from the document's descriptors, the undo
 * manager and the check drawer's text. The fixture makes two strategies and selects the first,
 * because the editor works on whatever the document's strategies controller has selected. Drawer
 * text is compared in pieces with colour and size, so a change of format fails as well as a change
 * of wording.
 */
#include "DocumentTestSupport.h"

#include "app/StrategyWindowController.h"

#include <QTextBlock>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using namespace qv::test;

namespace {
// Every piece of the drawer's text with its colour and size.
struct Piece {
    QString text;
    QColor color;
    double pointSize;
    bool operator==(const Piece& o) const { return text == o.text && color == o.color && pointSize == o.pointSize; }
};

// gtest finds this operator through the type's namespace and uses it to print a piece when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Piece& r)
{
    return os << '"' << r.text.toStdString() << "\" " << r.color.name().toStdString() << ' ' << r.pointSize;
}

// Walks the blocks and, within each, its fragments, which are runs of characters with one format.
// An empty block has no fragments, so blank lines leave no piece, and last() can be "Check failed"
// although the text ends with an empty line.
QList<Piece> pieces(const QTextDocument& text)
{
    QList<Piece> result;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            result.append({f.text(), f.charFormat().foreground().color(), f.charFormat().font().pointSizeF()});
        }
    }
    return result;
}

// QColor keeps 16 bits for each component and compares them all, so 0.7 written as the 8-bit value
// 179 would be a different colour.
const QColor Green = QColor::fromRgbF(0.0f, 0.7f, 0.0f);
const QColor Red = QColor::fromRgbF(0.8f, 0.0f, 0.0f);
const QColor Black = QColor(Qt::black);

struct EditorFixture {
    QVDocument doc;
    // Taken from doc, which has to stay declared above it because members are initialised in the
    // order of their declaration.
    StrategyWindowController& editor = doc.strategyWindowController();
    EditorFixture(std::vector<sim::SignalRuleDescriptorPtr> rules)
    {
        // Strategy T has no part in the rule commands; it is there so that a selection of two
        // strategies can be made.
        doc.setStrategyDescriptors({strategy(QStringLiteral("S"), std::move(rules)), strategy(QStringLiteral("T"))});
        doc.strategiesController().setSelectionIndex(0);
    }
    // Reads the rules of strategy S from the document and not from the editor's controller, so it
    // shows that a command really reached the document.
    QStringList expressions() const
    {
        QStringList e;
        for (const auto& r : doc.strategyDescriptors()[0]->signalRuleDescriptors()) e.append(r->expressionString());
        return e;
    }
};
}  // namespace

TEST(StrategyEditor, AFailedCheckShowsTheCompilationsRowsInTheirColoursAndSizes)
{
    // The bracket opened by GT( is never closed, so the second rule fails. Rules are numbered from
    // 0, which makes it rule 1, and the passing rule 0 leaves no row in the drawer.
    EditorFixture f({rule("true"), rule("GT( close(0)")});
    f.editor.validateStrategy();
    EXPECT_TRUE(f.editor.isCheckOutputDrawerOpen());
    const QList<Piece> shown = pieces(f.editor.checkOutput());
    ASSERT_FALSE(shown.isEmpty());
    // The rows of the second rule: its processing step (green), then the parser's reason (red)
    // and explanation (black), then "Check failed" in green; no class name anywhere.
    EXPECT_EQ(shown.first(), (Piece{"Processing rule 1 ...", Green, 12.0}));
    EXPECT_EQ(shown.last(), (Piece{"Check failed", Green, 12.0}));
    // The parser's wording is left open: there must be at least one red and one black piece, and
    // their sizes are checked wherever they occur.
    bool sawReason = false;
    bool sawExplanation = false;
    for (const Piece& r : shown) {
        if (r.color == Red) {
            EXPECT_EQ(r.pointSize, 12.0);
            sawReason = true;
        }
        // Pieces of white space are passed over, as they explain nothing and their size does not
        // matter.
        if (r.color == Black && !r.text.trimmed().isEmpty()) {
            EXPECT_EQ(r.pointSize, 11.0);
            sawExplanation = true;
        }
    }
    EXPECT_TRUE(sawReason);
    EXPECT_TRUE(sawExplanation);
    EXPECT_FALSE(f.editor.checkOutput().toPlainText().contains(QStringLiteral("Expression")));
    // Every row ends with an empty line.
    EXPECT_TRUE(f.editor.checkOutput().toPlainText().endsWith(QStringLiteral("Check failed\n\n")));
}

TEST(StrategyEditor, ASuccessfulCheckShowsOnlyItsLineAndAnEmptyLine)
{
    // A strategy without any rules passes the check.
    EditorFixture f({});
    f.editor.validateStrategy();
    EXPECT_EQ(f.editor.checkOutput().toPlainText(), QStringLiteral("Check succeeded\n\n"));
    EXPECT_EQ(pieces(f.editor.checkOutput()).first(), (Piece{"Check succeeded", Green, 12.0}));

    // Without a selected strategy the check does nothing.
    f.doc.strategiesController().setSelectionIndexes({});
    // Shut first, because the check above opened the drawer and an open one would prove nothing.
    f.editor.openCheckOutputDrawer(false);
    f.editor.validateStrategy();
    EXPECT_FALSE(f.editor.isCheckOutputDrawerOpen());
}

TEST(StrategyEditor, TheDrawerComesBackWhenTheWindowIsShownAgain)
{
    EditorFixture f({});
    f.editor.showWindow();
    f.editor.toggleCheckOutputDrawer();
    EXPECT_TRUE(f.editor.isCheckOutputDrawerOpen());
    // Closing the window shuts the open drawer and notes that it has to come back; becoming key
    // opens it again and clears the note.
    EXPECT_TRUE(f.editor.windowShouldClose());
    EXPECT_FALSE(f.editor.isCheckOutputDrawerOpen());
    EXPECT_TRUE(f.editor.drawerNeedsToBeOpened());
    f.editor.windowDidBecomeKey();
    EXPECT_TRUE(f.editor.isCheckOutputDrawerOpen());
    EXPECT_FALSE(f.editor.drawerNeedsToBeOpened());
    // Closed with the drawer shut, it stays shut.
    f.editor.toggleCheckOutputDrawer();
    f.editor.windowShouldClose();
    f.editor.windowDidBecomeKey();
    EXPECT_FALSE(f.editor.isCheckOutputDrawerOpen());
}

TEST(StrategyEditor, MenuItemsNeedExactlyOneStrategyAndRulesNeedASelectedRule)
{
    EditorFixture f({rule("true")});
    const QStringList items{"Add Signal Rule", "Duplicate Selected Signal Rule", "Remove Selected Signal Rule",
                            "Check Strategy", "Toggle Check Drawer"};
    // Adding needs only the strategy, while duplicating and removing also need a rule to work on.
    f.editor.signalRulesController().setSelectionIndexes({});
    EXPECT_TRUE(f.editor.validateMenuItem(items[0]));
    EXPECT_FALSE(f.editor.validateMenuItem(items[1]));
    EXPECT_FALSE(f.editor.validateMenuItem(items[2]));
    f.editor.signalRulesController().setSelectionIndex(0);
    for (const QString& title : items) EXPECT_TRUE(f.editor.validateMenuItem(title)) << title.toStdString();
    // Two strategies are refused just like none, and that holds for the drawer's item too.
    f.doc.strategiesController().setSelectionIndexes({0, 1});
    for (const QString& title : items) EXPECT_FALSE(f.editor.validateMenuItem(title)) << title.toStdString();
    f.doc.strategiesController().setSelectionIndexes({});
    for (const QString& title : items) EXPECT_FALSE(f.editor.validateMenuItem(title)) << title.toStdString();
}

TEST(StrategyEditor, RuleCommandsGoThroughTheStrategyAndAreUndoneByName)
{
    EditorFixture f({rule("a"), rule("b")});
    f.editor.addSignalRule();
    // The new rule starts with an empty expression, goes to the end and becomes the selection.
    EXPECT_EQ(f.expressions(), (QStringList{"a", "b", ""}));
    EXPECT_EQ(f.editor.signalRulesController().selectionList(), QList<int>{2});
    EXPECT_EQ(f.doc.undoManager().undoActionName(), QStringLiteral("Insert Signal Rule"));
    f.editor.signalRulesController().setSelectionIndexes({0, 1});
    f.editor.duplicateSignalRule();
    // The copies go after the last rule and not next to the rules they came from.
    EXPECT_EQ(f.expressions(), (QStringList{"a", "b", "", "a", "b"}));
    // The pointers must differ: the copy is a descriptor of its own, so that editing one rule
    // leaves the other alone.
    EXPECT_NE(f.doc.strategyDescriptors()[0]->signalRuleDescriptors()[3],
              f.doc.strategyDescriptors()[0]->signalRuleDescriptors()[0]);
    // Both indexes count in the list before the removal, so the first a and the empty rule go.
    f.editor.signalRulesController().setSelectionIndexes({0, 2});
    f.editor.removeSignalRule();
    EXPECT_EQ(f.expressions(), (QStringList{"b", "a", "b"}));
    EXPECT_EQ(f.doc.undoManager().undoActionName(), QStringLiteral("Delete Signal Rule"));
    // One undo brings back both rules, so the removal of several rules is a single step. The
    // insertions before it still stand, which is why the document stays edited.
    f.doc.undo();
    EXPECT_EQ(f.expressions(), (QStringList{"a", "b", "", "a", "b"}));
    EXPECT_EQ(f.editor.signalRulesController().count(), 5);
    EXPECT_TRUE(f.doc.isDocumentEdited());
}

TEST(StrategyEditor, DraggingRulesReordersWithinTheEditorAndCopiesBetweenEditors)
{
    EditorFixture f({rule("0"), rule("1"), rule("2")});
    auto& dnd = f.editor.rulesDragAndDrop();
    const auto own = dnd.writeRows({0, 1});
    EXPECT_EQ(dnd.validateDrop(*own), DropOperation::Move);
    // Gap 3 lies past the last rule. Two moved rows lie below it, so the block starts at 3 - 2 = 1
    // and rows 1 and 2 end up selected.
    ASSERT_TRUE(dnd.acceptDrop(*own, 3));
    EXPECT_EQ(f.expressions(), (QStringList{"2", "0", "1"}));
    EXPECT_EQ(f.editor.signalRulesController().selectionList(), (QList<int>{1, 2}));

    EditorFixture other({rule("x")});
    // Row 0 of the first editor is now "2" after the move above, so that is the rule the other
    // document receives.
    const auto copied = dnd.writeRows({0});
    EXPECT_EQ(other.editor.rulesDragAndDrop().validateDrop(*copied), DropOperation::Copy);
    ASSERT_TRUE(other.editor.rulesDragAndDrop().acceptDrop(*copied, 0));
    EXPECT_EQ(other.expressions(), (QStringList{"2", "x"}));
    EXPECT_EQ(other.editor.signalRulesController().selectionList(), QList<int>{0});
    EXPECT_EQ(other.doc.undoManager().undoActionName(), QStringLiteral("Insert Signal Rule"));
    EXPECT_EQ(f.expressions(), (QStringList{"2", "0", "1"}));

    // The type is the right one but the bytes hold no rules, so the refusal has to come from
    // reading the content.
    QMimeData garbage;
    garbage.setData(StrategyWindowController::SignalRulesCopyType, "garbage");
    EXPECT_FALSE(other.editor.rulesDragAndDrop().acceptDrop(garbage, 0));
}

TEST(StrategyEditor, ToolbarItemsAndSplitView)
{
    EditorFixture f({});
    // An identifier can be allowed in the toolbar and still give an empty item, as this one does
    // here.
    const ToolbarItem remove = f.editor.toolbarItemForItemIdentifier(QStringLiteral("RemoveSignalRule"), true);
    EXPECT_TRUE(remove.isEmpty());
    EXPECT_TRUE(f.editor.toolbarAllowedItemIdentifiers().contains(QStringLiteral("RemoveSignalRule")));
    const ToolbarItem check = f.editor.toolbarItemForItemIdentifier(QStringLiteral("CheckStrategy"), true);
    EXPECT_EQ(check.label, QStringLiteral("Check Strategy"));
    EXPECT_EQ(check.image, QStringLiteral("checkstrategy"));
    check.action();
    EXPECT_TRUE(f.editor.isCheckOutputDrawerOpen());
    EXPECT_EQ(f.editor.toolbarDefaultItemIdentifiers(),
              (QStringList{"AddSignalRule", "NSToolbarFlexibleSpaceItem", "ToggleCheckDrawer", "CheckStrategy"}));
    // For divider 0 a minimum of 3 is raised to 100 and a maximum of 500 is lowered by 100 to 400;
    // for divider 1 the maximum passes through unchanged.
    EXPECT_EQ(StrategyWindowController::splitViewConstrainMinCoordinate(3.0, 0), 100.0);
    EXPECT_EQ(StrategyWindowController::splitViewConstrainMaxCoordinate(500.0, 0), 400.0);
    EXPECT_EQ(StrategyWindowController::splitViewConstrainMaxCoordinate(500.0, 1), 500.0);
    EXPECT_EQ(f.editor.windowFrameAutosaveName(), QStringLiteral("QVStrategyInspectorWindow"));
}
