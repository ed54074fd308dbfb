/*
 * Checks dragging rows of the document's two tables, both within one document and into another. A
 * drag starts with writeRows, which packs the rows into MIME data; validateDrop then names the
 * operation and acceptDrop carries it out at a row. Rows dropped on their own document are moved,
 * rows from another one are copied through an archive. The later tests build such data by hand to
 * show which drops are refused and that a refusal leaves the document unchanged.
 */
#include "DocumentTestSupport.h"

#include "app/DocumentArchive.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using namespace qv::test;

namespace {
// Builds contents that can be traced to their names: strategy "C" has the one rule "C rule", and
// list "L2" holds "L2 TICK". A copy can so be checked for its contents as well as its name. The
// tests count on this setup leaving the document unedited.
std::unique_ptr<QVDocument> documentWith(const QStringList& strategies, const QStringList& lists = {})
{
    auto doc = std::make_unique<QVDocument>();
    QVDocument::StrategyList s;
    for (const QString& name : strategies) s.push_back(strategy(name, {rule(name + QStringLiteral(" rule"))}));
    doc->setStrategyDescriptors(s);
    QVDocument::StockListList l;
    for (const QString& name : lists) l.push_back(stockList(name, name + QStringLiteral(" TICK")));
    doc->setStockLists(l);
    return doc;
}
}  // namespace

TEST(DocumentDragAndDrop, MovingRowsWithinADocumentKeepsTheirOrderAndSelectsThem)
{
    // The drop row is counted before the dragged rows are taken out. Moving {0, 2} to row 4 leaves
    // B and D, and as two of the rows stood before the target, they go in at 4 - 2 = 2, giving B,
    // D, A, C with rows 2 and 3 selected. Dropping row 1 at 1 or at 2 therefore changes nothing,
    // yet the drop is accepted.
    const struct {
        QList<int> rows;
        int drop;
        QStringList order;
        QList<int> selection;
    } moves[] = {
        {{0, 2}, 4, {"B", "D", "A", "C"}, {2, 3}},
        {{3}, 0, {"D", "A", "B", "C"}, {0}},
        {{1}, 1, {"A", "B", "C", "D"}, {1}},
        {{1}, 2, {"A", "B", "C", "D"}, {1}},
        {{2, 0}, 1, {"A", "C", "B", "D"}, {0, 1}},  // rows as dragged, moved in their old order
        {{1, 2}, -1, {"B", "C", "A", "D"}, {0, 1}},  // a row below 0 counts as 0
    };
    for (const auto& m : moves) {
        // Every case gets a fresh document, since a move changes the order that the next case
        // starts from.
        auto doc = documentWith({"A", "B", "C", "D"});
        auto& dnd = doc->strategiesDragAndDrop();
        const auto data = dnd.writeRows(m.rows);
        EXPECT_EQ(dnd.validateDrop(*data), DropOperation::Move);
        ASSERT_TRUE(dnd.acceptDrop(*data, m.drop));
        EXPECT_EQ(strategyNames(*doc), m.order);
        EXPECT_EQ(doc->strategiesController().selectionList(), m.selection);
    }

    // The move is one undo step.
    auto doc = documentWith({"A", "B", "C", "D"});
    const auto data = doc->strategiesDragAndDrop().writeRows({0, 2});
    // The group is opened and closed by hand so that the move is a finished step when undo is
    // called, without waiting for the event loop.
    doc->undoManager().beginUndoGrouping();
    doc->strategiesDragAndDrop().acceptDrop(*data, 4);
    doc->undoManager().endUndoGrouping();
    EXPECT_TRUE(doc->isDocumentEdited());
    doc->undo();
    EXPECT_EQ(strategyNames(*doc), (QStringList{"A", "B", "C", "D"}));
}

TEST(DocumentDragAndDrop, DroppingOnAnotherDocumentInsertsIndependentCopies)
{
    auto source = documentWith({"A", "B", "C"}, {"L1", "L2"});
    auto target = documentWith({"X", "Y"}, {"M"});
    // The rows are dragged as {2, 0}, and a copy keeps that order: C comes before A. A move within
    // a document would put them back in their old order.
    const auto data = source->strategiesDragAndDrop().writeRows({2, 0});
    EXPECT_EQ(target->strategiesDragAndDrop().validateDrop(*data), DropOperation::Copy);
    ASSERT_TRUE(target->strategiesDragAndDrop().acceptDrop(*data, 1));
    EXPECT_EQ(strategyNames(*target), (QStringList{"X", "C", "A", "Y"}));
    EXPECT_EQ(target->strategiesController().selectionList(), (QList<int>{1, 2}));
    EXPECT_EQ(target->undoManager().undoActionName(), QStringLiteral("Insert Strategies"));

    const auto copied = target->strategyDescriptors()[1];
    EXPECT_NE(copied, source->strategyDescriptors()[2]);
    // The copy has to record its changes with the document it now belongs to, or undoing there
    // would miss them.
    EXPECT_EQ(copied->undoManager(), &target->undoManager());
    ASSERT_EQ(copied->countOfSignalRuleDescriptors(), 1u);
    EXPECT_EQ(copied->signalRuleDescriptors()[0]->expressionString(), QStringLiteral("C rule"));
    // Renaming the copy must not reach the source, neither its names nor its edited state.
    copied->setName(QStringLiteral("changed"));
    EXPECT_EQ(strategyNames(*source), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(source->isDocumentEdited());

    const auto lists = source->stockListsDragAndDrop().writeRows({1});
    // Row 99 lies far beyond the single list in the target and counts as the end, so "L2" goes in
    // after "M".
    ASSERT_TRUE(target->stockListsDragAndDrop().acceptDrop(*lists, 99));
    EXPECT_EQ(stockListNames(*target), (QStringList{"M", "L2"}));
    EXPECT_EQ(target->stockLists()[1]->stocksString(), QStringLiteral("L2 TICK"));
}

TEST(DocumentDragAndDrop, EachTableTakesOnlyItsOwnPairOfTypes)
{
    auto doc = documentWith({"A", "B"}, {"L1", "L2"});
    const auto strategies = doc->strategiesDragAndDrop().writeRows({0});
    const auto lists = doc->stockListsDragAndDrop().writeRows({0});
    EXPECT_EQ(doc->stockListsDragAndDrop().validateDrop(*strategies), DropOperation::None);
    EXPECT_EQ(doc->strategiesDragAndDrop().validateDrop(*lists), DropOperation::None);
    // acceptDrop refuses the wrong types by itself and does not depend on validateDrop having been
    // asked before.
    EXPECT_FALSE(doc->stockListsDragAndDrop().acceptDrop(*strategies, 0));
    EXPECT_FALSE(doc->strategiesDragAndDrop().acceptDrop(*lists, 0));
    EXPECT_EQ(strategyNames(*doc), (QStringList{"A", "B"}));
    EXPECT_EQ(stockListNames(*doc), (QStringList{"L1", "L2"}));
}

TEST(DocumentDragAndDrop, DataThatCannotBeReadRefusesTheDrop)
{
    auto doc = documentWith({"A", "B", "C"});
    auto& dnd = doc->strategiesDragAndDrop();

    QMimeData garbage;
    garbage.setData(QVDocument::StrategyCopyType, "not an archive");
    QMimeData wrongObjects;
    // This archive can be read, but it holds a stock list under the type for strategies. The
    // objects have to be checked as well as the format.
    wrongObjects.setData(QVDocument::StrategyCopyType,
                         archivedObjectList(std::vector<ObservableStockListPtr>{stockList("L", "X")}));
    // A real drag lends its source mark to the data built below, so those drops count as moves
    // within this document and are judged by their rows.
    const auto own = dnd.writeRows({0});
    QMimeData badRows;
    // The document has the rows 0 to 2, so row 7 does not exist. One bad row refuses the whole
    // drop, and the valid row 0 is not moved either.
    badRows.setData(QVDocument::StrategyMoveType, RowPasteboard::rowNumbersPropertyList({0, 7}));
    badRows.setData(RowPasteboard::sourceType(), own->data(RowPasteboard::sourceType()));
    QMimeData repeatedRows;
    // Row 1 is named twice. Moving one strategy two times makes no sense, so this is refused
    // although the row exists.
    repeatedRows.setData(QVDocument::StrategyMoveType, RowPasteboard::rowNumbersPropertyList({1, 1}));
    repeatedRows.setData(RowPasteboard::sourceType(), own->data(RowPasteboard::sourceType()));
    QMimeData notRows;
    // A readable property list, but with a string where the list of row numbers belongs.
    notRows.setData(QVDocument::StrategyMoveType, "<plist><string>x</string></plist>");
    notRows.setData(RowPasteboard::sourceType(), own->data(RowPasteboard::sourceType()));
    for (const QMimeData* data : {&garbage, &wrongObjects, &badRows, &repeatedRows, &notRows}) {
        EXPECT_FALSE(dnd.acceptDrop(*data, 1));
        // The names are checked after every refusal, so a drop that changes something before it
        // fails is caught at once.
        EXPECT_EQ(strategyNames(*doc), (QStringList{"A", "B", "C"}));
    }
    // The turn of the event loop is finished first, so that whatever the refused drops had
    // recorded for undo would be in place when it is looked for.
    finishEventLoopTurn();
    EXPECT_FALSE(doc->undoManager().canUndo());
}

TEST(DocumentDragAndDrop, ACopyListingOneObjectTwiceInsertsTwoObjects)
{
    auto doc = documentWith({"A"});
    const auto shared = strategy(QStringLiteral("Twice"));
    QMimeData data;
    // The archive lists the same object twice. With no source mark in the data, the drop is taken
    // as a copy from elsewhere.
    data.setData(QVDocument::StrategyCopyType,
                 archivedObjectList(std::vector<sim::TradeStrategyDescriptorPtr>{shared, shared}));
    ASSERT_TRUE(doc->strategiesDragAndDrop().acceptDrop(data, 0));
    ASSERT_EQ(doc->countOfStrategyDescriptors(), 3);
    // If both rows shared one object, editing one strategy would change the other, so reading has
    // to give each row its own.
    EXPECT_NE(doc->strategyDescriptors()[0], doc->strategyDescriptors()[1]);
}
