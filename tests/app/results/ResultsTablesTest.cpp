// The summary and detailed tables over fixture accumulators: rows, values, spans and looks.
#include "ResultsTestSupport.h"
#include "app/DetailedResultsTableModel.h"
#include "app/MergedColumnTableView.h"
#include "app/SummaryResultsTableModel.h"
#include "foundation/Archivable.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

// Each of these strings is both the key under which threeDays stores an accumulator and the class
// name of a column in the configuration. The detailed table gives the same strings back as its
// column identifiers, so the two uses must stay equal for a column to find its values.
const QString Date = QStringLiteral("DateResultAccumulator");
const QString Close = QStringLiteral("ClosePriceResultAccumulator");
const QString Bought = QStringLiteral("ChangeInSharesResultAccumulator");
const QString Volume = QStringLiteral("VolumeResultAccumulator");
// Both are compared with QColor's exact equality, so they need the very components the model draws
// with; a nearly equal shade fails.
const QColor Green = QColor::fromRgbF(0.0f, 0.7f, 0.0f, 1.0f);
const QColor Red = QColor::fromRgbF(1.0f, 0.0f, 0.0f, 1.0f);

// A run of three days: every per-day list holds the start value and one value per day.
std::shared_ptr<AccumulatorSet> threeDays()
{
    // Entry 0 of a per-day list is the start and entries 1 to 3 are the days. The detailed table
    // makes 2 * 4 - 1 = 7 rows of four entries, since each day has a signal row and a value row
    // but the start has a value row alone.
    auto set = std::make_shared<AccumulatorSet>();
    // The signals are stored under a key of their own, not under their class name like the other
    // accumulators.
    set->insert(QStringLiteral("Signal"),
                test::accumulatorWithValues(QStringLiteral("SignalResultAccumulator"),
                                            {nullMarker(), QStringLiteral("Buy 10"), QStringLiteral("Hold"),
                                             QStringLiteral("Sell 10")}));
    set->insert(Date, test::accumulatorWithValues(Date, {nullMarker(), QVariant(midnight(2005, 1, 3)),
                                                         QVariant(midnight(2005, 1, 4)), QVariant(midnight(2005, 1, 5))}));
    set->insert(Close, test::accumulatorWithValues(Close, {nullMarker(), 10.5f, 1234.0f, 9.25f}));
    // The three days cover the cases of a share change: 10 is drawn green, 0 leaves the cell empty
    // and -10 is drawn red.
    set->insert(Bought, test::accumulatorWithValues(Bought, {QString(), 10, 0, -10}));
    // With false as the last argument no per-day list is set, just the latest result, which is the
    // value a summary row shows.
    set->insert(QStringLiteral("MaxValueResultAccumulator"),
                test::accumulatorWithValues(QStringLiteral("MaxValueResultAccumulator"), {1234.5f}, false));
    set->insert(QStringLiteral("BuysResultAccumulator"),
                test::accumulatorWithValues(QStringLiteral("BuysResultAccumulator"), {2u}, false));
    set->insert(QStringLiteral("StrategyNameResultAccumulator"),
                test::accumulatorWithValues(QStringLiteral("StrategyNameResultAccumulator"), {QStringLiteral("Trend")}, false));
    return set;
}

// Two groups of three and four entries give the summary 2 + 7 = 9 rows. Sells, Lowest, Final and
// Cash name accumulators that threeDays leaves out, which covers the missing case. The tests
// address rows by number, so an entry added here shifts their expectations.
ResultsConfiguration tablesConfiguration()
{
    using test::summaryRow;
    return test::configuration(
        {test::column(Date, QStringLiteral("Date"), 81), test::column(Close, QStringLiteral("Close"), 62),
         test::column(Bought, QStringLiteral("Bought"), 70)},
        test::groups({{summaryRow(QStringLiteral("StrategyNameResultAccumulator"), QStringLiteral("Strategy")),
                       summaryRow(QStringLiteral("BuysResultAccumulator"), QStringLiteral("Buys")),
                       summaryRow(QStringLiteral("SellsResultAccumulator"), QStringLiteral("Sells"))},
                      {summaryRow(QStringLiteral("MaxValueResultAccumulator"), QStringLiteral("Highest")),
                       summaryRow(QStringLiteral("MinValueResultAccumulator"), QStringLiteral("Lowest")),
                       summaryRow(QStringLiteral("TotalValueResultAccumulator"), QStringLiteral("Final")),
                       summaryRow(QStringLiteral("BalanceResultAccumulator"), QStringLiteral("Cash"))}}));
}

QStringList rowTexts(const QAbstractItemModel& model, int row)
{
    // Cells are read in the model's present column order, so a moved column shows up in the
    // result. An invalid variant and an empty string both become empty text; tests that must tell
    // them apart use isValid on the cell's data.
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) texts << model.index(row, column).data().toString();
    return texts;
}

}  // namespace

TEST(SummaryTable, EachGroupIsASeparatorRowFollowedByItsEntries)
{
    // The model takes a pointer to the configuration, which is therefore declared first and
    // destroyed last.
    const ResultsConfiguration configuration = tablesConfiguration();
    SummaryResultsTableModel model(&configuration);
    model.reload(threeDays());
    struct Row {
        QString label, value;
    };
    // A missing accumulator (Sells, Lowest, ...) shows an empty value.
    const QList<std::optional<Row>> expected{
        std::nullopt,
        Row{QStringLiteral("Strategy"), QStringLiteral("Trend")},
        Row{QStringLiteral("Buys"), QStringLiteral("2")},
        Row{QStringLiteral("Sells"), QString()},
        std::nullopt,
        Row{QStringLiteral("Highest"), QStringLiteral("1,234.50")},
        Row{QStringLiteral("Lowest"), QString()},
        Row{QStringLiteral("Final"), QString()},
        Row{QStringLiteral("Cash"), QString()},
    };
    // A wrong count has to end the test here, because the loop below uses the model's row number
    // as an index into the expected list.
    ASSERT_EQ(model.rowCount(), expected.size());
    ASSERT_EQ(model.columnIdentifiers(), (QStringList{QStringLiteral("description"), QStringLiteral("value")}));
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex label = model.index(row, 0), value = model.index(row, 1);
        // An empty optional stands for a separator: it has no configuration entry and no text, and
        // its cells have no background, so they differ from an entry whose value is merely
        // missing.
        if (!expected[row]) {
            EXPECT_EQ(model.configDictionaryForFinalTableRow(row), nullptr);
            EXPECT_EQ(rowTexts(model, row), (QStringList{QString(), QString()}));
            EXPECT_FALSE(label.data(Qt::BackgroundRole).isValid());
            EXPECT_FALSE(value.data(Qt::BackgroundRole).isValid());
            EXPECT_FALSE(value.data(Qt::TextAlignmentRole).isValid());
            continue;
        }
        EXPECT_EQ(rowTexts(model, row), (QStringList{expected[row]->label, expected[row]->value}));
        EXPECT_EQ(value.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        EXPECT_EQ(value.data(Qt::BackgroundRole).value<QColor>(), QColor::fromRgbF(1.0f, 0.9f, 0.9f));
        EXPECT_EQ(label.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_EQ(label.data(Qt::BackgroundRole).value<QColor>(), QColor::fromRgbF(0.9f, 0.9f, 1.0f));
    }
    // Row 9 is one past the end. Rows outside the table give null, just as separators do, so a
    // caller can't tell the two apart by this result.
    EXPECT_EQ(model.configDictionaryForFinalTableRow(9), nullptr);
    EXPECT_EQ(model.configDictionaryForFinalTableRow(-1), nullptr);
    // Row 5 is the first entry of the second group: a separator, three entries and another
    // separator come before it.
    EXPECT_EQ(model.configDictionaryForFinalTableRow(5)->className, QStringLiteral("MaxValueResultAccumulator"));

    // Values are found by the column's identifier, wherever the column stands.
    model.moveColumn(QModelIndex(), 1, QModelIndex(), 0);
    EXPECT_EQ(rowTexts(model, 2), (QStringList{QStringLiteral("2"), QStringLiteral("Buys")}));

    // Before a pair is chosen: the separators and labels, with empty values.
    model.reload(nullptr);
    // The value column still stands first after this reload, so the label is the second text of
    // row 5. The detailed table differs here: its reload restores the configured order.
    EXPECT_EQ(model.rowCount(), 9);
    EXPECT_EQ(rowTexts(model, 5), (QStringList{QString(), QStringLiteral("Highest")}));
}

TEST(DetailedTable, ARunOfThreeDaysHasStartValuesAndASignalAndAValueRowPerDay)
{
    const ResultsConfiguration configuration = tablesConfiguration();
    DetailedResultsTableModel model(&configuration);
    model.reload(threeDays());
    // From here on the columns are addressed by number: 0 is the date, 1 the close and 2 the share
    // change.
    ASSERT_EQ(model.columnIdentifiers(), (QStringList{Date, Close, Bought}));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Bought"));
    EXPECT_EQ(model.columnWidth(Date), 81);
    EXPECT_EQ(model.columnWidth(Bought), 70);

    // Row 0 is the start. After it, day d has its signal in row 2d - 1 and its values in row 2d,
    // so day 2 is in rows 3 and 4. A signal row lists one text, since its first cell covers the
    // whole width.
    const QList<QStringList> expected{
        {QString(), QString(), QString()},
        {QStringLiteral("Buy 10")},
        {QStringLiteral("01/03/05"), QStringLiteral("10.50"), QStringLiteral("10")},
        {QStringLiteral("Hold")},
        {QStringLiteral("01/04/05"), QStringLiteral("1,234.00"), QString()},
        {QStringLiteral("Sell 10")},
        {QStringLiteral("01/05/05"), QStringLiteral("9.25"), QStringLiteral("-10")},
    };
    ASSERT_EQ(model.rowCount(), expected.size());
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        if (DetailedResultsTableModel::isSignalRow(row)) {
            // The first cell spans all three columns, and a span of 0 marks the cells it covers.
            EXPECT_EQ(model.spanForTableColumn(0, row), 3);
            EXPECT_EQ(model.spanForTableColumn(1, row), 0);
            EXPECT_EQ(model.spanForTableColumn(2, row), 0);
            EXPECT_EQ(model.index(row, 0).data().toString(), expected[row][0]);
            EXPECT_EQ(model.index(row, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
            EXPECT_EQ(model.index(row, 0).data(Qt::BackgroundRole).value<QColor>(), QColor::fromRgbF(0.95f, 0.95f, 1.0f));
            continue;
        }
        EXPECT_EQ(rowTexts(model, row), expected[row]);
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(model.spanForTableColumn(column, row), 1);
            EXPECT_EQ(model.index(row, column).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
            EXPECT_FALSE(model.index(row, column).data(Qt::BackgroundRole).isValid());
        }
    }
    // The share changes are drawn green when bought and red when sold.
    EXPECT_EQ(model.index(2, 2).data(Qt::ForegroundRole).value<QColor>(), Green);
    EXPECT_EQ(model.index(6, 2).data(Qt::ForegroundRole).value<QColor>(), Red);
    // The close has no colour of its own, so a foreground on it would mean that the share
    // colouring had leaked into other columns.
    EXPECT_FALSE(model.index(2, 1).data(Qt::ForegroundRole).isValid());
}

TEST(DetailedTable, TheLongestListOfAnyAccumulatorDecidesTheRowsAndShorterListsEndEmpty)
{
    const ResultsConfiguration configuration = tablesConfiguration();
    DetailedResultsTableModel model(&configuration);
    auto set = threeDays();
    // Volume is not among the configured columns, yet its five entries set the length: 2 * 5 - 1 =
    // 9 rows instead of 7.
    set->insert(Volume, test::accumulatorWithValues(Volume, {nullMarker(), 1u, 2u, 3u, 4u}));
    set->remove(Close);
    model.reload(set);
    ASSERT_EQ(model.rowCount(), 9);
    // Row 8 reads entry 4 of lists that end at entry 3, and must give empty texts instead of
    // reading past the end. Row 7 does the same with the signals.
    EXPECT_EQ(rowTexts(model, 8), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(model.index(7, 0).data().toString(), QString());
    // A column without its accumulator is empty.
    EXPECT_EQ(rowTexts(model, 2), (QStringList{QStringLiteral("01/03/05"), QString(), QStringLiteral("10")}));

    model.reload(nullptr);
    // Without a set the rows go but the columns stay, unlike the summary, which keeps its labels.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
}

TEST(DetailedTable, MovingAColumnToTheLeftEdgeMovesTheSignalRowsIntoIt)
{
    const ResultsConfiguration configuration = tablesConfiguration();
    DetailedResultsTableModel model(&configuration);
    model.reload(threeDays());
    MergedColumnTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    // The header moves the section from visual position 2 to 0, and the model's own column order
    // must follow. The other two columns shift right by one; they are not swapped.
    view.horizontalHeader()->moveSection(2, 0);

    EXPECT_EQ(model.columnIdentifiers(), (QStringList{Bought, Date, Close}));
    // QTableView takes the row first, while the model's spanForTableColumn takes the column first.
    EXPECT_EQ(view.columnSpan(1, 0), 3);
    EXPECT_EQ(view.columnSpan(2, 0), 1);
    // The signal text belongs to the leftmost column, not to the date, so it is now found in the
    // share column.
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Buy 10"));
    EXPECT_EQ(rowTexts(model, 2), (QStringList{QStringLiteral("10"), QStringLiteral("01/03/05"), QStringLiteral("10.50")}));

    // A reload puts the columns back in the configuration's order.
    model.reload(threeDays());
    EXPECT_EQ(model.columnIdentifiers(), (QStringList{Date, Close, Bought}));
    // The view's spans must be in place again after the reload, not just the model's order.
    EXPECT_EQ(view.columnSpan(3, 0), 3);
}
