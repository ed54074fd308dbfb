#pragma once

#include "MergedColumnTableView.h"
#include "ResultsConfiguration.h"
#include "ResultsStore.h"
#include "TableColumnModel.h"

#include <QHash>
#include <memory>

namespace qv::app {

// The detailed table of the results window: one column per entry of the configuration's
// "intermediateResults" and two rows per simulated day. With M the largest number of values any
// accumulator of the pair holds, there are 2M - 1 rows: row 0 holds the values at the run's
// start, row 2k - 1 the signal of day k in one cell across the table, row 2k the values after
// day k. The signal cell is whichever column is leftmost, so it moves with the columns.
class DetailedResultsTableModel : public TableColumnModel, public MergedColumnTableDataSource {
    Q_OBJECT

public:
    static inline const QString SignalKey = QStringLiteral("Signal");

    explicit DetailedResultsTableModel(const ResultsConfiguration* configuration, QObject* parent = nullptr);

    // Rebuilds the columns in configuration order and shows the pair's set (nothing: no rows).
    void reload(std::shared_ptr<const AccumulatorSet> selection);
    const std::shared_ptr<const AccumulatorSet>& selection() const { return selection_; }

    // The configured width of the column with the identifier, in points.
    int columnWidth(const QString& identifier) const { return widths_.value(identifier); }
    int numberOfRows() const { return rows_; }
    static bool isSignalRow(int row) { return row % 2 == 1; }
    // What the cell shows before formatting; nothing past an accumulator's last value.
    QVariant objectValue(int column, int row) const;
    QString displayText(int column, int row) const;

    int tableViewSpanForTableColumn(const QTableView& tableView, int column, int row) const override;
    // The same without a view.
    int spanForTableColumn(int column, int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // An accumulator's values as they stood at the reload, with its formatter.
    struct Column {
        QVariantList values;
        std::shared_ptr<const sim::ResultFormatter> formatter;
        bool present = false;
    };
    const Column& columnOfCell(int column, int row) const;

    const ResultsConfiguration* configuration_;
    std::shared_ptr<const AccumulatorSet> selection_;
    QHash<QString, int> widths_;
    QHash<QString, Column> columns_;
    Column signalColumn_;
    int rows_ = 0;
};

}  // namespace qv::app
