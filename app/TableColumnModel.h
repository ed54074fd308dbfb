#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::app {

// A table model whose columns are a list of identified columns, as a table view's are: columns
// are added by identifier and removed all at once, each has a header title (its identifier until
// another is set), and they can be moved, so a column's index is always its current position.
// Subclasses answer rowCount() and the cells' data by row and column.
class TableColumnModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The header's role that answers a column's identifier.
    static constexpr int IdentifierRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void removeAllColumns();
    // Appends one column per identifier, in order, titled with its identifier.
    void addColumnsWithIdentifiers(const QStringList& identifiers);

    int numberOfColumns() const { return int(identifiers_.size()); }
    const QStringList& columnIdentifiers() const { return identifiers_; }
    QString columnIdentifier(int column) const { return identifiers_.value(column); }
    // The column's index, or -1.
    int columnWithIdentifier(const QString& identifier) const { return int(identifiers_.indexOf(identifier)); }
    void setColumnTitle(int column, const QString& title);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool moveColumns(const QModelIndex& sourceParent, int sourceColumn, int count, const QModelIndex& destinationParent,
                     int destinationChild) override;

private:
    QStringList identifiers_;
    QStringList titles_;
};

}  // namespace qv::app
