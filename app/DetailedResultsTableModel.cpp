/*
 * Presents accumulators' value lists as a table in which rows of values alternate with signal rows
 * one cell wide. A reload rebuilds the columns and takes a snapshot of the values and formatters;
 * cell queries then read only that snapshot. Values are kept by column identifier and looked up
 * through the column's current position, so they follow their column when it moves.
 */
#include "DetailedResultsTableModel.h"

#include "ResultsTableAppearance.h"

#include <algorithm>
#include <limits>

namespace qv::app {

DetailedResultsTableModel::DetailedResultsTableModel(const ResultsConfiguration* configuration, QObject* parent)
    : TableColumnModel(parent), configuration_(configuration)
{
}

void DetailedResultsTableModel::reload(std::shared_ptr<const AccumulatorSet> selection)
{
    // Without a configuration the table has no columns.
    const QList<IntermediateResultEntry> entries =
        configuration_ ? configuration_->intermediateResults() : QList<IntermediateResultEntry>();
    QStringList identifiers;
    for (const IntermediateResultEntry& entry : entries) identifiers.append(entry.className);
    removeAllColumns();
    addColumnsWithIdentifiers(identifiers);
    widths_.clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The columns were just added in entry order, so position i is entry i here. Widths are
        // stored by identifier instead, as positions can change later.
        setColumnTitle(int(i), entries[i].columnTitle);
        widths_.insert(entries[i].className, entries[i].columnWidth);
    }

    // Everything the cells read is replaced between the begin and end of the reset, so views do
    // not query a half-filled snapshot.
    beginResetModel();
    selection_ = std::move(selection);
    // A key without an accumulator gives an empty column, whose cells show no value.
    const auto columnOf = [this](const QString& key) {
        Column column;
        if (const sim::ResultAccumulator* accumulator = accumulatorForKey(selection_.get(), key)) {
            column.values = accumulator->allResults();
            column.formatter = accumulator->formatter();
            column.present = true;
        }
        return column;
    };
    columns_.clear();
    for (const QString& identifier : identifiers) columns_.insert(identifier, columnOf(identifier));
    signalColumn_ = columnOf(SignalKey);
    qsizetype longest = 0;
    if (selection_)
        for (const auto& accumulator : *selection_)
            if (accumulator) longest = std::max(longest, accumulator->allResults().size());
    // Four values give 7 rows: four of values and three of signals between them. Zero is handled
    // apart because the formula would give -1, and the result is capped before it is narrowed to
    // int.
    rows_ = longest > 0 ? int(std::min<qsizetype>(2 * longest - 1, std::numeric_limits<int>::max())) : 0;
    endResetModel();
}

const DetailedResultsTableModel::Column& DetailedResultsTableModel::columnOfCell(int column, int row) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const Column none;
    if (column == 0 && isSignalRow(row)) return signalColumn_;
    const auto found = columns_.constFind(columnIdentifier(column));
    return found == columns_.constEnd() ? none : *found;
}

QVariant DetailedResultsTableModel::objectValue(int column, int row) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= numberOfColumns()) return {};
    // Row 0 reads value 0, rows 1 and 2 read value 1, rows 3 and 4 read value 2: a signal row
    // shares its index with the value row below it. value() gives an invalid variant past the end
    // of a shorter list.
    return columnOfCell(column, row).values.value((row + 1) / 2);
}

QString DetailedResultsTableModel::displayText(int column, int row) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= numberOfColumns()) return {};
    return sim::resultText(objectValue(column, row), columnOfCell(column, row).formatter.get());
}

int DetailedResultsTableModel::spanForTableColumn(int column, int row) const
{
    if (!isSignalRow(row)) return 1;
    // With five columns, a signal row has the spans 5, 0, 0, 0, 0; zero marks a cell covered by
    // the first.
    return column == 0 ? numberOfColumns() : 0;
}

int DetailedResultsTableModel::tableViewSpanForTableColumn(const QTableView&, int column, int row) const
{
    return spanForTableColumn(column, row);
}

int DetailedResultsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant DetailedResultsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row();
    const int column = index.column();
    const bool signalCell = column == 0 && isSignalRow(row);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, row);
    case Qt::TextAlignmentRole:
        return signalCell ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return signalCell ? QVariant(ResultsTableAppearance::signalRowBackground()) : QVariant();
    case Qt::ForegroundRole:
        // The colour is chosen from the raw value and its formatter, not from the displayed text.
        return ResultsTableAppearance::textColor(objectValue(column, row), columnOfCell(column, row).formatter.get());
    default:
        return {};
    }
}

}  // namespace qv::app
