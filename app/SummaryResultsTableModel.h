#pragma once

#include "ResultsConfiguration.h"
#include "ResultsStore.h"
#include "TableColumnModel.h"

#include <memory>

namespace qv::app {

// The summary table of the results window: for each group of the configuration's "finalResults"
// a separator row, then one row per entry with its label and the latest value of its
// accumulator in the chosen pair. The column "value" shows the values; every other column the
// labels. Rows and labels come from the configuration alone, so they show before any pair is
// chosen, with empty values.
class SummaryResultsTableModel : public TableColumnModel {
    Q_OBJECT

public:
    static inline const QString ValueColumn = QStringLiteral("value");
    static inline const QString DescriptionColumn = QStringLiteral("description");

    // Columns "description" and "value", titled "Result" and "Value".
    explicit SummaryResultsTableModel(const ResultsConfiguration* configuration, QObject* parent = nullptr);

    // Shows the pair's set (nothing: empty values).
    void reload(std::shared_ptr<const AccumulatorSet> selection);
    const std::shared_ptr<const AccumulatorSet>& selection() const { return selection_; }

    // The entry shown in the row; nothing for a separator row or a row past the end.
    const FinalResultEntry* configDictionaryForFinalTableRow(int row) const;
    int numberOfRows() const;
    // What the cell shows before formatting: the accumulator's latest value or the label.
    QVariant objectValue(int column, int row) const;
    // The cell's text as the table shows it.
    QString displayText(int column, int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const sim::ResultAccumulator* accumulatorOfRow(int row) const;

    const ResultsConfiguration* configuration_;
    std::shared_ptr<const AccumulatorSet> selection_;
};

}  // namespace qv::app
