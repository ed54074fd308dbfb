/*
 * Checks which document changes can be undone, under which action name, and how undo and redo move
 * the edited mark. Steps are grouped by turn of the event loop, so tests that edit properties end
 * the turn before they undo or look for a recorded step. Rows are removed through the selection of
 * the strategies controller, which has to be set first.
 */
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using namespace qv::test;

TEST(DocumentUndo, AddingAStrategyIsUndoneAndRedoneAtTheSameIndex)
{
    QVDocument doc;
    doc.setStrategyDescriptors({strategy(QStringLiteral("A")), strategy(QStringLiteral("B"))});
    // Filling the document through the setter does not count as an edit, so the marks below come
    // from addStrategy alone.
    EXPECT_FALSE(doc.isDocumentEdited());
    doc.addStrategy();
    EXPECT_EQ(strategyNames(doc), (QStringList{"A", "B", "Untitled Strategy"}));
    EXPECT_EQ(doc.strategiesController().selectionList(), QList<int>{2});
    EXPECT_TRUE(doc.isDocumentEdited());
    EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Insert Strategies"));

    doc.undo();
    EXPECT_EQ(strategyNames(doc), (QStringList{"A", "B"}));
    // Undoing the only change brings the document back to its unedited state, and redo marks it
    // again.
    EXPECT_FALSE(doc.isDocumentEdited());
    EXPECT_EQ(doc.undoManager().redoActionName(), QStringLiteral("Insert Strategies"));
    doc.redo();
    EXPECT_EQ(strategyNames(doc), (QStringList{"A", "B", "Untitled Strategy"}));
    EXPECT_TRUE(doc.isDocumentEdited());
}

TEST(DocumentUndo, RemovingRowsOneAndThreeIsOneStepThatRestoresBoth)
{
    QVDocument doc;
    doc.setStrategyDescriptors({strategy("A"), strategy("B"), strategy("C"), strategy("D"), strategy("E")});
    // Rows 1 and 3 are B and D. Removing row 1 first would move D to row 2, and a removal at row 3
    // would then hit E, so the result shows whether the indexes are handled together.
    doc.strategiesController().setSelectionIndexes({1, 3});
    doc.removeStrategies();
    EXPECT_EQ(strategyNames(doc), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Delete Strategies"));
    doc.undo();
    EXPECT_EQ(strategyNames(doc), (QStringList{"A", "B", "C", "D", "E"}));
    // A single undo brought both rows back and nothing is left to undo, so the removal was one
    // step.
    EXPECT_FALSE(doc.undoManager().canUndo());
}

TEST(DocumentUndo, StockListInsertRemoveAndEditCarryTheirNames)
{
    QVDocument doc;
    doc.addStockList();
    EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Insert Stock List"));
    // No selection is made here: the list just added is the one removed.
    doc.removeStockList();
    EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Delete Stock List"));
    // Insert and delete happened in the same turn, yet undo takes back only the delete.
    doc.undo();
    ASSERT_EQ(doc.stockLists().size(), 1u);

    // Holding the pointer lets the checks follow the same object through undo and redo.
    const ObservableStockListPtr list = doc.stockLists()[0];
    list->setName(QStringLiteral("Tech"));
    // Ending the turn closes the group, so the name and the stocks become two steps that are
    // undone one at a time.
    finishEventLoopTurn();
    EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Edit"));
    list->setStocksString(QStringLiteral("AAPL"));
    finishEventLoopTurn();
    doc.undo();
    EXPECT_EQ(list->stocksString(), QString());
    doc.undo();
    EXPECT_EQ(list->name(), QStringLiteral("Untitled Stock List"));
    EXPECT_EQ(doc.undoManager().redoActionName(), QStringLiteral("Edit"));
    doc.redo();
    EXPECT_EQ(list->name(), QStringLiteral("Tech"));
    EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Edit"));
}

TEST(DocumentUndo, StrategyPropertyEditsAreUndoneAsEdit)
{
    QVDocument doc;
    doc.setStrategyDescriptors({strategy(QStringLiteral("A"))});
    const auto s = doc.strategyDescriptors()[0];
    for (const QString& key : {QStringLiteral("name"), QStringLiteral("descriptionForUser"), QStringLiteral("notes")}) {
        // The old value is taken anew for each key, as undo must restore that property exactly.
        const QVariant before = s->valueForKey(key);
        s->setValueForKey(key, QStringLiteral("changed"));
        finishEventLoopTurn();
        EXPECT_EQ(doc.undoManager().undoActionName(), QStringLiteral("Edit")) << key.toStdString();
        doc.undo();
        EXPECT_EQ(s->valueForKey(key), before) << key.toStdString();
    }
}

TEST(DocumentUndo, SpecificationsDatesAndInvestmentMarkTheDocumentWithoutAnUndoStep)
{
    QVDocument doc;
    sim::TradingSpecs specs;
    specs.setCommission(1.0f);
    doc.changeTradingSpecs(specs);
    EXPECT_TRUE(doc.isDocumentEdited());
    // Clearing the mark between the changes makes each one prove that it sets the mark itself.
    doc.updateChangeCount(QVDocument::Change::Cleared);
    doc.changeInitialInvestment(100.0f);
    EXPECT_TRUE(doc.isDocumentEdited());
    doc.updateChangeCount(QVDocument::Change::Cleared);
    // Three days before the finish is a valid start, so the date is not adjusted.
    doc.changeStartDate(doc.finishingDate().addDays(-3));
    EXPECT_TRUE(doc.isDocumentEdited());
    finishEventLoopTurn();
    EXPECT_FALSE(doc.undoManager().canUndo());
}

TEST(DocumentUndo, DatesAreKeptInOrderByTheInterfacesValidation)
{
    QVDocument doc;
    const CalendarDate start = doc.startDate();
    const CalendarDate finish = doc.finishingDate();
    // Ten days past the finish is cut back to the finish itself, and below a finish before the
    // start becomes the start. Equal dates are therefore allowed.
    doc.changeStartDate(finish.addDays(10));
    EXPECT_EQ(doc.startDate(), finish);
    // Puts the original start back, since the next check compares against it.
    doc.changeStartDate(start);
    doc.changeFinishingDate(start.addDays(-10));
    EXPECT_EQ(doc.finishingDate(), start);
    // The setters themselves do not compare.
    doc.setStartDate(finish.addYears(1));
    EXPECT_EQ(doc.startDate(), finish.addYears(1));
}

TEST(DocumentUndo, AStrategyOutsideTheDocumentRecordsNothingThere)
{
    QVDocument doc;
    doc.setStrategyDescriptors({strategy(QStringLiteral("A"), {rule(QStringLiteral("true"))})});
    // This pointer keeps the strategy alive after the document lets go of it.
    const auto s = doc.strategyDescriptors()[0];
    EXPECT_EQ(s->undoManager(), &doc.undoManager());
    doc.strategiesController().setSelectionIndex(0);
    doc.removeStrategies();
    EXPECT_EQ(s->undoManager(), nullptr);
    finishEventLoopTurn();
    // The removal left a step of its own. It is dropped once its turn has ended, so that a step
    // found later could come only from the edits below.
    doc.undoManager().removeAllActions();
    s->setName(QStringLiteral("elsewhere"));
    s->insertObjectInSignalRuleDescriptorsAtIndex(rule(QStringLiteral("false")), 0);
    finishEventLoopTurn();
    EXPECT_FALSE(doc.undoManager().canUndo());
}

// Counted from the save, undo leaves the document one step before it, which is as much a
// difference as one step after. Redo returns to the saved state and the mark goes away.
TEST(DocumentUndo, UndoingPastTheSavedStateMarksTheDocumentAgain)
{
    QVDocument doc;
    doc.addStockList();
    doc.updateChangeCount(QVDocument::Change::Cleared);  // saved
    EXPECT_FALSE(doc.isDocumentEdited());
    doc.undo();
    EXPECT_TRUE(doc.isDocumentEdited());
    doc.redo();
    EXPECT_FALSE(doc.isDocumentEdited());
}
