/*
 * Checks the geometry of a table with rows of differing height, without a view. A grid is first
 * calculated from a callback that gives each row's height; points, bands, rows and cells are then
 * looked up in the origins it stored. The spacing is passed again with most lookups and should be
 * the one used for the calculation.
 */
#include "app/RowResizableViewImplementation.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

RowResizableViewImplementation gridOf(const QList<float>& heights, float spacing)
{
    RowResizableViewImplementation grid;
    grid.recalculateGrid(int(heights.size()), spacing, [&](int row) { return heights[row]; });
    return grid;
}

// The file name is checked besides the text, so the same message raised from another source file
// does not pass.
void expectAssertion(const std::function<void()>& call, const QString& text)
{
    try {
        call();
        ADD_FAILURE() << "no assertion for " << text.toStdString();
    } catch (const InternalInconsistency& failure) {
        EXPECT_EQ(failure.text(), text);
        EXPECT_TRUE(failure.file().endsWith("RowResizableViewImplementation.cpp")) << failure.file().toStdString();
    }
}

TEST(RowGrid, StacksRowsWithTheSpacingBetweenThem)
{
    const auto grid = gridOf({17, 34, 17}, 3);
    EXPECT_TRUE(grid.gridCalculated());
    // Each origin adds the previous height and the spacing: 17 + 3 = 20, then 20 + 34 + 3 = 57.
    EXPECT_EQ(grid.rowOrigins(), (QList<float>{0, 20, 57}));

    struct {
        float y;
        // The spacing below a row belongs to it, so 19.5 is still row 0. The last row ends at 57 +
        // 17 + 3 = 77, from where the answer is -1, while a point above the table counts as row 0.
        int row;
    } points[] = {{0, 0}, {19.5f, 0}, {20, 1}, {56, 1}, {57, 2}, {76.9f, 2}, {77, -1}, {-5, 0}};
    for (const auto& p : points) EXPECT_EQ(grid.rowAtPoint(p.y, 3), p.row) << p.y;

    EXPECT_EQ(grid.rectOfRow(1, 300, 3), QRectF(0, 20, 300, 37));
    // Past the end: the last row's height right after it, without the spacing.
    EXPECT_EQ(grid.rectOfRow(3, 300, 3), QRectF(0, 74, 300, 17));
    EXPECT_EQ(grid.rectOfRow(7, 300, 3), QRectF(0, 74, 300, 17));
    EXPECT_EQ(grid.rectOfRow(-1, 300, 3), QRectF());

    struct {
        float top, height;
        // The pair is a first row and a count. A band of height 20 from the top stops exactly
        // where row 1 begins and leaves it out, while one from 19 to 21 touches two rows. A band
        // wholly above the table still yields row 0.
        std::pair<int, int> rows;
    } bands[] = {{0, 10, {0, 1}}, {0, 20, {0, 1}}, {0, 21, {0, 2}}, {19, 2, {0, 2}},
                 {20, 60, {1, 2}}, {60, 1000, {2, 1}}, {77, 10, {0, 0}}, {-50, 10, {0, 1}}};
    for (const auto& b : bands) EXPECT_EQ(grid.rowsInRect(b.top, b.height, 3), b.rows) << b.top << " " << b.height;

    // Cells sit inside their columns, inset by half the spacing.
    EXPECT_EQ(grid.frameOfCell(QRectF(100, 0, 80, 500), 1, QSizeF(4, 3)), QRectF(102, 21, 76, 34));
    // There is no row 9, so the vertical extent of the column is kept and only the horizontal
    // inset applies.
    EXPECT_EQ(grid.frameOfCell(QRectF(100, 0, 80, 500), 9, QSizeF(4, 3)), QRectF(102, 0, 76, 500));
}

TEST(RowGrid, OfAnEmptyTable)
{
    const auto grid = gridOf({}, 3);
    EXPECT_EQ(grid.rowsInRect(0, 100, 3), std::pair(0, 0));
    EXPECT_EQ(grid.rectOfRow(0, 300, 3), QRectF());
    EXPECT_EQ(grid.rectOfRow(5, 300, 3), QRectF());
    EXPECT_EQ(grid.rowAtPoint(0, 3), -1);
}

TEST(RowGrid, ReusesAndTrimsItsRowsOnRecalculation)
{
    RowResizableViewImplementation grid = gridOf({10, 10, 10, 10}, 1);
    grid.markGridOutOfDate();
    EXPECT_FALSE(grid.gridCalculated());
    // Going from four rows to two must drop the surplus entries. The second origin is 5 + 1 = 6,
    // from the new heights.
    grid.recalculateGrid(2, 1, [](int row) { return row == 0 ? 5.0f : 8.0f; });
    EXPECT_EQ(grid.rowHeights(), (QList<float>{5, 8}));
    EXPECT_EQ(grid.rowOrigins(), (QList<float>{0, 6}));
}

TEST(RowGrid, OneRowsNewHeightMovesTheRowsBelow)
{
    RowResizableViewImplementation grid = gridOf({17, 34, 17}, 3);
    // The return value is the change in height, 27 - 17 = 10, by which every row below moves down.
    // Setting the same height again returns 0.
    EXPECT_EQ(grid.setHeightOfRow(0, 27), 10);
    EXPECT_EQ(grid.rowHeights(), (QList<float>{27, 34, 17}));
    EXPECT_EQ(grid.rowOrigins(), (QList<float>{0, 30, 67}));
    EXPECT_EQ(grid.setHeightOfRow(0, 27), 0);

    expectAssertion([&] { grid.setHeightOfRow(3, 10); }, "Invalid row index");
    expectAssertion([&] { grid.setHeightOfRow(-1, 10); }, "Invalid row index");
    // Zero is refused as a height, which also leaves it free to mean "no change" in
    // heightWhileEditing().
    expectAssertion([&] { grid.setHeightOfRow(1, 0); }, "Invalid height");
    expectAssertion([] { RowResizableViewImplementation::checkColumnIndex(2, 2); }, "Invalid arguments");
}

// While a cell is edited its row is as tall as the larger of the edited text and the row's
// stored contents.
TEST(RowGrid, HeightWhileEditing)
{
    struct {
        float stored, text, contents, answer;  // answer 0: the row stays as it is
    } cases[] = {
        {17, 17, 17, 0},   // unchanged text height
        {17, 51, 17, 51},  // the text grows the row
        {51, 34, 17, 34},  // and shrinks it again
        {51, 17, 34, 34},  // no further than the stored contents
        {34, 17, 34, 0},   // which it already is
        {17, 34, 34, 34},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowResizableViewImplementation::heightWhileEditing(c.stored, c.text, c.contents), c.answer)
            << c.stored << " " << c.text << " " << c.contents;
}

}  // namespace
