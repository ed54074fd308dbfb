/*
 * Checks that row heights in the resizable table and outline views come from their cell contents,
 * and that Qt's own header, row positions and visual rects agree with the measured grid. Most
 * tests start from one small table with fixed column widths, then change a single input such as
 * data, spacing, delegate or an open editor and compare heights before and after. New data only
 * marks the grid as out of date; asking for a row's rectangle is what measures it again, so that
 * call often comes before the grid is read.
 */
#include "app/RowResizableOutlineView.h"
#include "app/RowResizableTableView.h"
#include "foundation/Exception.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

// Wraps to several lines in a column of 80 or 120 pixels, yet is short enough to fit on one line
// at 1200.
const QString Long = QStringLiteral("Buy when the close crosses above its fifty day average and the volume of the "
                                    "day exceeds the volume of the day before");

// Each inner list becomes one row. The parent owns the model and the model owns its items, so the
// tests delete neither.
QStandardItemModel* tableModel(QObject* parent, const QList<QStringList>& rows)
{
    auto* model = new QStandardItemModel(parent);
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : row) items.append(new QStandardItem(text));
        model->appendRow(items);
    }
    return model;
}

// Item views parent their cell editors to the viewport, so the search starts there. It gives null
// while no cell is being edited.
QPlainTextEdit* editorOf(QAbstractItemView& view)
{
    return view.viewport()->findChild<QPlainTextEdit*>();
}

// Triples the font of row 0 alone, leaving the other rows as a reference.
class BigFont : public RowResizableCellDelegate {
public:
    void willDisplayCell(QStyleOptionViewItem& cell, const QModelIndex& index) override
    {
        if (index.row() == 0) cell.font.setPointSize(cell.font.pointSize() * 3);
    }
};

// Rows 0 and 2 hold one-line texts and row 1 holds the wrapping one, so the short rows serve as a
// yardstick for the tall one.
class RowResizableTable : public testing::Test {
protected:
    void SetUp() override
    {
        view.resize(400, 400);
        view.setModel(tableModel(&view, {{"close", "short"}, {"rule", Long}, {"x", "y"}}));
        view.setColumnWidth(0, 80);
        view.setColumnWidth(1, 120);
    }
    // An index without a measured height reads as 0 instead of failing on the lookup.
    float height(int row) { return view.grid().rowHeights().value(row); }

    RowResizableTableView view;
};

TEST(RowResizableTableView, MeasuresOnlyWhenAskedAfterNewData)
{
    RowResizableTableView view;
    view.setModel(tableModel(&view, {{"a"}, {"b"}}));
    EXPECT_FALSE(view.grid().gridCalculated());
    view.rectOfRow(0);
    EXPECT_TRUE(view.grid().gridCalculated());
    // The new row must make the earlier measurement invalid, or row 2 would have no height when it
    // is asked for below.
    static_cast<QStandardItemModel*>(view.model())->appendRow(new QStandardItem("c"));
    EXPECT_FALSE(view.grid().gridCalculated());
    EXPECT_EQ(view.rectOfRow(2).top(), 2 * view.rectOfRow(0).height());
    EXPECT_EQ(view.grid().numberOfRows(), 3);
}

TEST_F(RowResizableTable, RowsAreAsTallAsTheirWrappedText)
{
    const QRect first = view.rectOfRow(0);
    EXPECT_GT(height(1), 3 * height(0));
    EXPECT_EQ(height(0), height(2));
    // The row spans both columns: 80 + 120 = 200.
    EXPECT_EQ(first, QRect(0, 0, 200, int(height(0))));

    // The table's own layout follows the grid.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(view.verticalHeader()->sectionSize(row), int(height(row)));
        EXPECT_EQ(view.rowViewportPosition(row), int(view.grid().rowOrigins()[row]));
    }
    // Two pixels past the bottom of row 0 already belongs to row 1.
    EXPECT_EQ(view.rowAtPoint(QPoint(5, int(height(0)) + 2)), 1);
    // The rectangle reaches one pixel into row 1, so two rows are reported, starting at row 0.
    EXPECT_EQ(view.rowsInRect(QRect(0, 0, 10, int(height(0)) + 1)), std::pair(0, 2));

    // Wider columns need fewer lines.
    const float tall = height(1);
    view.setColumnWidth(1, 1200);
    EXPECT_LT(height(1), tall);
    EXPECT_EQ(height(1), height(0));
}

TEST_F(RowResizableTable, SpacingSeparatesRowsAndInsetsCells)
{
    view.setIntercellSpacing(QSize(4, 6));
    view.rectOfRow(0);
    // The grid's heights leave the spacing out, while its origins and the header's sections
    // include it.
    EXPECT_EQ(view.grid().rowOrigins()[1], height(0) + 6);
    EXPECT_EQ(view.verticalHeader()->sectionSize(0), int(height(0)) + 6);
    // Half the spacing goes on each side: x is 80 + 2 = 82, the width is 120 - 4 = 116, and the
    // top moves down by 3.
    EXPECT_EQ(view.frameOfCellAtColumn(1, 1), QRect(82, int(height(0)) + 6 + 3, 116, int(height(1))));
}

TEST_F(RowResizableTable, ACustomisingDelegateChangesTheMeasuredHeights)
{
    const float plain = view.rectOfRow(0).height();
    BigFont delegate;
    view.setDelegate(&delegate);
    EXPECT_GT(height(0), 2 * plain);
    // The delegate is a local that is destroyed before the fixture's view, so it is taken off
    // here, which also shows that the plain height returns.
    view.setDelegate(nullptr);
    EXPECT_EQ(height(0), plain);
}

TEST_F(RowResizableTable, NewDataIsMeasuredAgain)
{
    const float one = view.rectOfRow(2).height();
    view.model()->setData(view.model()->index(2, 0), Long);
    EXPECT_GT(view.rectOfRow(2).height(), 3 * one);
}

TEST_F(RowResizableTable, MeasuringOutsideTheColumnsIsAnInternalError)
{
    try {
        // The columns are 0 and 1, so 2 is the first invalid one. The failure line after it is
        // reached only if nothing is thrown.
        view.findHeightForColumn(2, 0, std::nullopt);
        ADD_FAILURE();
    } catch (const InternalInconsistency& failure) {
        EXPECT_EQ(failure.text(), "Invalid arguments");
    }
}

TEST_F(RowResizableTable, ARowGrowsWhileTypingAndSettlesWhenEditingEnds)
{
    // Two stored lines in column 0 give the row a minimum above one line while column 1 is edited.
    view.model()->setData(view.model()->index(0, 0), "two lines\nof text");
    view.show();
    const float stored = view.rectOfRow(0).height();
    const float oneLine = height(2);
    ASSERT_GT(stored, oneLine);

    view.edit(view.model()->index(0, 1));
    QPlainTextEdit* editor = editorOf(view);
    ASSERT_TRUE(editor);
    const int below = view.rowViewportPosition(1);
    editor->setPlainText(Long);
    EXPECT_GT(height(0), stored);
    EXPECT_EQ(view.rowViewportPosition(1), below + int(height(0) - stored));
    EXPECT_GE(editor->geometry().height(), int(height(0)) - 2);

    // Deleting text shrinks the row no further than its stored contents.
    editor->setPlainText("x");
    // The editor now needs one line, but the two lines in column 0 still hold the row up.
    EXPECT_EQ(height(0), stored);

    // Ending the edit stores the text and sizes the row to its stored contents.
    editor->setPlainText(Long);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The checks that follow do not run the event loop, so the text has to be stored while this
    // event is handled.
    QApplication::sendEvent(editor, &enter);
    EXPECT_EQ(view.model()->index(0, 1).data().toString(), Long);
    // Both rows now hold the long text in column 1, which outweighs the two lines in column 0.
    EXPECT_EQ(height(0), height(1));
    EXPECT_EQ(height(0), view.maxHeightInRow(0));
}

TEST(RowResizableOutline, MeasuresTheVisibleItemsBesideTheirIndentation)
{
    RowResizableOutlineView view;
    view.resize(400, 400);
    auto* model = new QStandardItemModel(&view);
    auto* parent = new QStandardItem("rules");
    parent->appendRow(new QStandardItem(Long));
    parent->appendRow(new QStandardItem("short"));
    model->appendRow(parent);
    model->appendRow(new QStandardItem("other"));
    view.setModel(model);
    view.setColumnWidth(0, 200);
    view.rectOfRow(0);
    // A collapsed parent hides its two children, so only the two top-level items count as rows.
    EXPECT_EQ(view.grid().numberOfRows(), 2);

    view.expandAll();
    view.rectOfRow(0);
    // Expanded, the rows run parent, long child, short child, other.
    ASSERT_EQ(view.grid().numberOfRows(), 4);
    const auto& heights = view.grid().rowHeights();
    EXPECT_GT(heights[1], 2 * heights[0]);
    EXPECT_EQ(heights[2], heights[0]);
    // A child's cell starts two indentations in: its level and the root's decoration.
    EXPECT_EQ(view.frameOfCellAtColumn(0, 1).left(), 2 * view.indentation());
    EXPECT_EQ(view.frameOfCellAtColumn(0, 0).left(), view.indentation());

    // The tree lays its rows out as the grid measured them.
    view.show();
    QApplication::processEvents();
    // The inner index is the parent, so this is its first child, which the grid counts as row 1.
    const QModelIndex child = model->index(0, 0, model->index(0, 0));
    EXPECT_EQ(view.visualRect(child).height(), int(heights[1]));

    view.collapseAll();
    view.rectOfRow(0);
    EXPECT_EQ(view.grid().numberOfRows(), 2);
}

}  // namespace
