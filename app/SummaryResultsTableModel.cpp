/*
 * Serves a two-column table of final results out of the configuration's groups and the accumulator
 * set last given to reload(). A view's cell request enters at data(), which maps the row to a
 * configuration entry, finds that entry's accumulator in the set and passes its latest value on as
 * text or colour. The row mapping and the row count both walk the groups and have to agree on one
 * separator row before each group.
 */
#include "SummaryResultsTableModel.h"

#include "ResultsTableAppearance.h"

#include <QColor>

namespace qv::app {

SummaryResultsTableModel::SummaryResultsTableModel(const ResultsConfiguration* configuration, QObject* parent)
    : TableColumnModel(parent), configuration_(configuration)
{
    // The columns have to exist before they get titles, because setColumnTitle() ignores an index
    // past the end.
    addColumnsWithIdentifiers({DescriptionColumn, ValueColumn});
    setColumnTitle(0, QStringLiteral("Result"));
    setColumnTitle(1, QStringLiteral("Value"));
}

void SummaryResultsTableModel::reload(std::shared_ptr<const AccumulatorSet> selection)
{
    // The set is swapped between the two reset calls so that attached views discard what they have
    // read and ask for the cells again.
    beginResetModel();
    selection_ = std::move(selection);
    endResetModel();
}

const FinalResultEntry* SummaryResultsTableModel::configDictionaryForFinalTableRow(int row) const
{
    // Walks the groups with current as the last row already passed. With groups of 2 and 3
    // entries, rows 0 and 3 are separators; for row 5 the first group leaves current at 2, the
    // second separator makes it 3, and the entry is 5 - 3 - 1 = 1 of the second group.
    if (!configuration_ || row < 0) return nullptr;
    int current = -1;
    for (const QList<FinalResultEntry>& group : configuration_->finalResults()) {
        ++current;  // the group's separator
        if (current == row) return nullptr;
        if (row <= current + group.size()) return &group[row - current - 1];
        current += int(group.size());
    }
    return nullptr;
}

int SummaryResultsTableModel::numberOfRows() const
{
    if (!configuration_) return 0;
    int rows = 0;
    // The extra one per group is its separator, so even an empty group takes a row.
    for (const auto& group : configuration_->finalResults()) rows += int(group.size()) + 1;
    return rows;
}

const sim::ResultAccumulator* SummaryResultsTableModel::accumulatorOfRow(int row) const
{
    const FinalResultEntry* entry = configDictionaryForFinalTableRow(row);
    return entry ? accumulatorForKey(selection_.get(), entry->className) : nullptr;
}

QVariant SummaryResultsTableModel::objectValue(int column, int row) const
{
    const FinalResultEntry* entry = configDictionaryForFinalTableRow(row);
    // Separator rows and rows past the end have no entry and give an invalid value in both
    // columns.
    if (!entry) return {};
    if (columnIdentifier(column) != ValueColumn) return entry->description;
    const sim::ResultAccumulator* accumulator = accumulatorForKey(selection_.get(), entry->className);
    return accumulator ? accumulator->latestResult() : QVariant();
}

QString SummaryResultsTableModel::displayText(int column, int row) const
{
    const QVariant value = objectValue(column, row);
    if (columnIdentifier(column) != ValueColumn) return value.toString();
    const sim::ResultAccumulator* accumulator = accumulatorOfRow(row);
    // A missing accumulator means no formatter either, so resultText() gets a null one.
    return sim::resultText(value, accumulator ? accumulator->formatter().get() : nullptr);
}

int SummaryResultsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : numberOfRows();
}

QVariant SummaryResultsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row();
    const int column = index.column();
    const bool entryRow = configDictionaryForFinalTableRow(row) != nullptr;
    const bool valueColumn = columnIdentifier(column) == ValueColumn;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, row);
    case Qt::TextAlignmentRole:
        if (!entryRow) return {};
        return valueColumn ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (!entryRow) return {};
        return valueColumn ? ResultsTableAppearance::summaryValueBackground()
                           : ResultsTableAppearance::summaryLabelBackground();
    case Qt::ForegroundRole: {
        if (!entryRow || !valueColumn) return {};
        const sim::ResultAccumulator* accumulator = accumulatorOfRow(row);
        // The colour is chosen from the unformatted value, not from the displayed text.
        return ResultsTableAppearance::textColor(objectValue(column, row),
                                                 accumulator ? accumulator->formatter().get() : nullptr);
    }
    default:
        return {};
    }
}

}  // namespace qv::app
