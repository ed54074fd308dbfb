/*
 * Checks how rows move inside lists, where a drop position is a gap counted in the list as it was
 * before the move. The array controller works on a plain string list through four callbacks, so a
 * test can compare both its answer and the list itself. The row reorderer takes its calls in
 * order: the pasteboard is written, the drop is validated and accepted, and then old rows are
 * mapped to new ones.
 */
#include "app/ArrayController.h"
#include "app/ReorderingHelpers.h"

#include <QMimeData>
#include <QStringList>
#include <gtest/gtest.h>

using namespace qv::app;

namespace {
// An array controller over a plain list of letters.
struct Letters {
    QStringList list;
    ArrayController<QString> controller;
    explicit Letters(const QStringList& l) : list(l)
    {
        // The callbacks hold this, so the controller is tied to this object's address and changes
        // its list in place.
        controller.setContent({[this] { return int(list.size()); }, [this](int i) { return list[i]; },
                               [this](QString s, int i) { list.insert(i, s); }, [this](int i) { list.removeAt(i); }});
    }
};
}  // namespace

TEST(ReorderingHelpers, MovingArrangedObjectsKeepsTheirOrderAtTheDropPosition)
{
    const struct {
        IndexSet indexes;
        // With {0, 2} dropped at 4, two moved rows lie below the gap, so the block starts at 4 - 2
        // = 2.
        int drop;
        QStringList order;
        int first;
    } cases[] = {
        {{0, 2}, 4, {"B", "D", "A", "C"}, 2},
        {{3}, 0, {"D", "A", "B", "C"}, 0},
        {{1}, 1, {"A", "B", "C", "D"}, 1},
        {{1}, 2, {"A", "B", "C", "D"}, 1},
        {{2, 3}, 0, {"C", "D", "A", "B"}, 0},
        {{0, 3}, 2, {"B", "A", "D", "C"}, 1},
    };
    for (const auto& c : cases) {
        Letters l({"A", "B", "C", "D"});
        EXPECT_EQ(l.controller.moveArrangedObjectsFromIndexes(c.indexes, c.drop), c.first);
        EXPECT_EQ(l.list, c.order);
    }
}

TEST(ReorderingHelpers, IndexSetsAndSingleMoves)
{
    EXPECT_EQ(indexSetFromIntArray({3, 1, 2.0, 1}), (IndexSet{1, 2, 3}));
    EXPECT_EQ(numberOfIndexesBelowIndex({0, 2, 5}, 2), 1);
    EXPECT_EQ(numberOfIndexesBelowIndex({0, 2, 5}, 6), 3);
    QStringList a{"A", "B", "C", "D"};
    // Taking A out shifts gap 3 down to 2, so A lands between C and D.
    EXPECT_TRUE(moveObjectAtIndex(a, 0, 3));
    EXPECT_EQ(a, (QStringList{"B", "C", "A", "D"}));
    QStringList b{"A", "B", "C", "D"};
    ReorderableList<QStringList> reorderable(b);
    EXPECT_TRUE(reorderable.moveObjectAtIndex(3, 0));
    EXPECT_EQ(b, (QStringList{"D", "A", "B", "C"}));
}

TEST(ReorderingHelpers, TheRowReordererMovesOneRowAndMapsTheOthers)
{
    RowReorderer r(QStringLiteral("RowType"));
    EXPECT_EQ(r.lastDropRow(), -1);
    QMimeData pasteboard;
    EXPECT_FALSE(r.writeToDragPasteboardForRowsArray({0, 1}, pasteboard));
    EXPECT_FALSE(r.writeToDragPasteboardForRowsArray({}, pasteboard));
    ASSERT_TRUE(r.writeToDragPasteboardForRowsArray({0}, pasteboard));
    EXPECT_TRUE(r.validateDropForProposedRow(pasteboard, 3, RowReorderer::DropOperation::Above));
    EXPECT_FALSE(r.validateDropForProposedRow(pasteboard, 3, RowReorderer::DropOperation::On));
    EXPECT_FALSE(r.validateDropForProposedRow(pasteboard, -1, RowReorderer::DropOperation::Above));
    EXPECT_FALSE(r.validateDropForProposedRow(QMimeData(), 3, RowReorderer::DropOperation::Above));

    QStringList rows{"A", "B", "C", "D"};
    ReorderableList<QStringList> data(rows);
    EXPECT_FALSE(r.acceptDropAboveRow(pasteboard, 0, data));  // onto itself
    ASSERT_TRUE(r.acceptDropAboveRow(pasteboard, 3, data));
    EXPECT_EQ(rows, (QStringList{"B", "C", "A", "D"}));
    EXPECT_EQ(r.lastDropRow(), 2);
    // Row 0 went to 2, rows 1 and 2 moved up by one, and row 3 lay past the gap.
    const int expected[] = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.newRowIndexOfPreDropRowIndex(i), expected[i]) << i;
    EXPECT_EQ(r.newRowIndexOfPreDropRowIndex(-4), -4);
}

TEST(ReorderingHelpers, TheSelectionFollowsInsertionsAndRemovals)
{
    Letters l({"A", "B", "C", "D"});
    l.controller.setSelectionIndexes({1, 3});
    l.controller.insertObjects({QStringLiteral("X")}, 0);
    EXPECT_EQ(l.controller.selectionList(), QList<int>{0});
    l.controller.setSelectionIndexes({2, 4});
    // The list is now X, A, B, C, D, so index 4 is D. The selection then falls on C at 3 alone,
    // and B at 2 is no longer selected.
    l.controller.removeObjectsAtArrangedObjectIndexes({4});
    EXPECT_EQ(l.list, (QStringList{"X", "A", "B", "C"}));
    EXPECT_EQ(l.controller.selectionList(), QList<int>{3});  // the last object follows
    // Index 9 lies past the four objects and is dropped without losing the valid 1.
    l.controller.setSelectionIndexes({9, 1});
    EXPECT_EQ(l.controller.selectionList(), QList<int>{1});
}
