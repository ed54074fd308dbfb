/*
 * Tests a table view whose model can let one cell cover several columns, by asking for spans and
 * cell frames and by reading pixels from a grabbed picture. The model answers by column position,
 * so a merged cell stays at the left edge when the columns are reordered. The view takes the spans
 * from the model again on reloadData(), and a model without that interface behaves as in an
 * ordinary table.
 */
#include "app/MergedColumnTableView.h"
#include "app/TableColumnModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace qv::app;

namespace {

// Differs from the white of an empty cell, so a single pixel tells whether the merged cell was
// painted there.
const QColor SignalBackground(242, 242, 255);

// Like the detailed results: a start row, then per day a signal row, one cell wide across the
// table, and a row of values. The signal shows in whatever column is leftmost.
class DayRowsModel : public TableColumnModel, public MergedColumnTableDataSource {
public:
    // Changing this emits no model signal, so a test has to call reloadData() on the view
    // afterwards.
    int days = 3;

    // Three days give seven rows: the start row 0 and two for each day. A valid parent has no rows
    // because the table is flat.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2 * days + 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const bool signalRow = index.row() % 2 == 1;
        // Rows 1 and 2 both yield day 1, rows 3 and 4 day 2, and the start row day 0.
        const int day = (index.row() + 1) / 2;
        // Only column 0 supplies the colour, so finding it under the other columns proves that the
        // merged cell itself was painted there.
        if (role == Qt::BackgroundRole && signalRow && index.column() == 0) return SignalBackground;
        if (role != Qt::DisplayRole) return {};
        if (signalRow) return index.column() == 0 ? QVariant(QStringLiteral("Buy on day %1").arg(day)) : QVariant();
        return QStringLiteral("%1 %2").arg(columnIdentifier(index.column())).arg(day);
    }
    int tableViewSpanForTableColumn(const QTableView&, int column, int row) const override
    {
        if (row % 2 == 0) return 1;
        // The leftmost cell claims every column, and 0 marks the others in the row as covered by
        // it.
        return column == 0 ? numberOfColumns() : 0;
    }
};

class MergedColumnTable : public testing::Test {
protected:
    void SetUp() override
    {
        // The widths set below belong to sections that exist only once the columns are added and
        // the model is attached. They sum to 240, which fits in the 400-pixel view without
        // scrolling.
        model.addColumnsWithIdentifiers({"Date", "Close", "Shares"});
        view.setModel(&model);
        view.setShowGrid(true);
        view.resize(400, 300);
        view.setColumnWidth(0, 60);
        view.setColumnWidth(1, 80);
        view.setColumnWidth(2, 100);
    }
    QImage image()
    {
        view.show();
        // Layout and painting are partly driven by events, so these are handled before the
        // viewport is captured.
        QApplication::processEvents();
        return view.viewport()->grab().toImage();
    }
    int middleOfRow(int row) { return view.rowViewportPosition(row) + view.rowHeight(row) / 2; }

    DayRowsModel model;
    MergedColumnTableView view;
};

TEST_F(MergedColumnTable, SignalRowsSpanEveryColumn)
{
    EXPECT_EQ(view.columnSpan(1, 0), 3);
    EXPECT_EQ(view.columnSpan(2, 0), 1);
    const int top = view.rowViewportPosition(1);
    EXPECT_EQ(view.frameOfCellAtColumn(0, 1), QRect(0, top, 240, view.rowHeight(1)));
    // A covered cell has no frame of its own, hence the empty rectangle.
    EXPECT_EQ(view.frameOfCellAtColumn(1, 1), QRect());
    EXPECT_EQ(view.frameOfCellAtColumn(1, 2), QRect(60, view.rowViewportPosition(2), 80, view.rowHeight(2)));

    // More days, more spanning rows.
    model.days = 5;
    view.reloadData();
    // Row 9 is the signal row of day 5. It did not exist while the model had three days and seven
    // rows.
    EXPECT_EQ(view.columnSpan(9, 0), 3);
}

TEST_F(MergedColumnTable, MovingAColumnToTheLeftEdgeMovesTheSignalRowsWithIt)
{
    // The view turns the header's move into a move of the model's columns and puts the header back
    // in its natural order, so visual and logical indexes agree again. The widths travel with
    // their columns: 60, 80, 100 becomes 100, 60, 80.
    view.horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(model.columnIdentifiers(), (QStringList{"Shares", "Date", "Close"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(view.horizontalHeader()->logicalIndex(i), i);
    EXPECT_EQ(view.columnWidth(0), 100);
    EXPECT_EQ(view.columnWidth(1), 60);
    EXPECT_EQ(view.columnWidth(2), 80);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Shares");
    EXPECT_EQ(view.columnSpan(1, 0), 3);
    EXPECT_EQ(model.index(1, 0).data().toString(), "Buy on day 1");
    EXPECT_EQ(model.index(2, 0).data().toString(), "Shares 1");

    view.horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(model.columnIdentifiers(), (QStringList{"Date", "Close", "Shares"}));
    EXPECT_EQ(view.columnWidth(2), 100);
}

TEST_F(MergedColumnTable, DrawsAMergedCellWholeWithoutInnerGridLines)
{
    const QImage drawn = image();
    // The grid line lies on the last pixel of a column, one to the left of where the next begins.
    const int boundary = view.columnViewportPosition(1) - 1;
    // A value row has the grid line between its cells; the signal row has none.
    EXPECT_NE(drawn.pixelColor(boundary, middleOfRow(2)), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(boundary, middleOfRow(1)), SignalBackground);
    EXPECT_EQ(drawn.pixelColor(view.columnViewportPosition(2) + 50, middleOfRow(1)), SignalBackground);
}

TEST_F(MergedColumnTable, DrawsAMergedCellAlsoWhenItsFirstColumnIsScrolledAway)
{
    view.setColumnWidth(0, 300);
    view.setColumnWidth(1, 300);
    view.setColumnWidth(2, 300);
    // Scrolling by pixel makes the value 450 a distance; by item it would count columns.
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.show();
    QApplication::processEvents();
    view.horizontalScrollBar()->setValue(450);
    QApplication::processEvents();
    // Column 0 now runs from -450 to -150, entirely out of sight. The signal row must still be
    // painted although the cell that owns it is not visible.
    ASSERT_LT(view.columnViewportPosition(0) + 300, 0);
    const QImage drawn = view.viewport()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(10, middleOfRow(1)), SignalBackground);
    EXPECT_EQ(drawn.pixelColor(view.columnViewportPosition(2) - 1, middleOfRow(1)), SignalBackground);
}

TEST(MergedColumnTableWithoutSpans, IsAnOrdinaryTable)
{
    // This model does not supply spans, so each cell is expected to count as one column wide.
    QStandardItemModel model(3, 3);
    MergedColumnTableView view;
    view.setModel(&model);
    EXPECT_EQ(view.spanForTableColumn(1, 1), 1);
    EXPECT_EQ(view.columnSpan(1, 0), 1);
    EXPECT_EQ(view.frameOfCellAtColumn(1, 1).width(), view.columnWidth(1));
    // Models that cannot move columns keep the user's order in the header.
    view.horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(view.horizontalHeader()->logicalIndex(0), 2);
}

}  // namespace
