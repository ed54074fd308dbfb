/*
 * Checks how a table column model keeps identifiers, titles and order, and how the array helpers
 * pick an extreme element through a comparison function. The column test is one long sequence in
 * which each step relies on the column order left by the one before. The array test covers ties,
 * an empty container and two container types.
 */
#include "app/ArrayExtensions.h"
#include "app/TableColumnModel.h"

#include <QList>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

using namespace qv::app;

namespace {

// Supplies the row count and cell data a concrete model needs. With no rows, only the columns and
// headers are under test.
class EmptyRows : public TableColumnModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return 0; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
};

TEST(TableColumnModel, AddsColumnsByIdentifierAndRemovesThemAll)
{
    EmptyRows model;
    QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
    model.addColumnsWithIdentifiers({});
    EXPECT_EQ(model.columnCount(), 0);
    // An empty list must not announce an insertion, since Qt has no valid range for zero columns.
    EXPECT_EQ(inserted.count(), 0);

    model.addColumnsWithIdentifiers({"DateResultAccumulator", "BalanceResultAccumulator"});
    model.addColumnsWithIdentifiers({"SharesOwnedResultAccumulator"});
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "BalanceResultAccumulator");
    model.setColumnTitle(1, "Cash");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Cash");
    // Retitling changes only the displayed text, so lookups by identifier go on working.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, TableColumnModel::IdentifierRole).toString(), "BalanceResultAccumulator");
    EXPECT_EQ(model.columnWithIdentifier("SharesOwnedResultAccumulator"), 2);
    EXPECT_EQ(model.columnWithIdentifier("Missing"), -1);

    // Moving column 2 to the front shifts the others right, so the retitled column goes from 1 to
    // 2 and takes its title along.
    EXPECT_TRUE(model.moveColumn({}, 2, {}, 0));
    EXPECT_EQ(model.columnIdentifiers(), (QStringList{"SharesOwnedResultAccumulator", "DateResultAccumulator", "BalanceResultAccumulator"}));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Cash");
    // A move onto its own place is refused, and so is one from column 3, past the last column.
    EXPECT_FALSE(model.moveColumn({}, 0, {}, 0));
    EXPECT_FALSE(model.moveColumn({}, 3, {}, 0));

    model.removeAllColumns();
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_TRUE(model.headerData(0, Qt::Horizontal, TableColumnModel::IdentifierRole).isNull());
}

int compare(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(ArrayExtensions, FindTheFirstLargestAndSmallest)
{
    const QList<double> numbers{3, 7, 7, 1};
    // The value 7 stands at 1 and 2, and the first of equals wins.
    EXPECT_EQ(indexOfMaxObjectUsingSelector(numbers, compare), 1);
    EXPECT_EQ(indexOfMinObjectUsingSelector(numbers, compare), 3);
    const std::vector<double> ties{2, 2, 2};
    EXPECT_EQ(indexOfMaxObjectUsingSelector(ties, compare), 0);
    EXPECT_EQ(indexOfMinObjectUsingSelector(ties, compare), 0);
    const QList<double> none;
    EXPECT_EQ(indexOfMaxObjectUsingSelector(none, compare), -1);
    EXPECT_EQ(indexOfMinObjectUsingSelector(none, compare), -1);
    // With 0 as the direction neither larger nor smaller elements replace the first, so 3 at index
    // 0 stays.
    EXPECT_EQ(indexOfExtremeObjectUsingSelector(numbers, compare, 0), 0);
}

}  // namespace
