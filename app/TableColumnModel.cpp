/*
 * Keeps two parallel lists, identifiers and titles, where the same index in both describes the
 * column now at that position. Each change to the number or order of columns is made to both lists
 * between the matching begin and end calls of the Qt model, so views and persistent indexes follow
 * it.
 */
#include "TableColumnModel.h"

namespace qv::app {

void TableColumnModel::removeAllColumns()
{
    // With no columns the range below would run from 0 to -1, which Qt does not accept.
    if (identifiers_.isEmpty()) return;
    beginRemoveColumns(QModelIndex(), 0, int(identifiers_.size()) - 1);
    identifiers_.clear();
    titles_.clear();
    endRemoveColumns();
}

void TableColumnModel::addColumnsWithIdentifiers(const QStringList& identifiers)
{
    if (identifiers.isEmpty()) return;
    const int first = int(identifiers_.size());
    beginInsertColumns(QModelIndex(), first, first + int(identifiers.size()) - 1);
    identifiers_ += identifiers;
    titles_ += identifiers;
    endInsertColumns();
}

void TableColumnModel::setColumnTitle(int column, const QString& title)
{
    // An unchanged title returns early too, which spares the views a needless header update.
    if (column < 0 || column >= titles_.size() || titles_[column] == title) return;
    titles_[column] = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int TableColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(identifiers_.size());
}

QVariant TableColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= identifiers_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return titles_[section];
    if (role == IdentifierRole) return identifiers_[section];
    return {};
}

bool TableColumnModel::moveColumns(const QModelIndex& sourceParent, int sourceColumn, int count,
                                   const QModelIndex& destinationParent, int destinationChild)
{
    const int columns = int(identifiers_.size());
    // destinationChild is the position before which the block lands, counted before the move.
    // Positions from the block's start to just past its end would leave the order as it is, and
    // beginMoveColumns() refuses them.
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceColumn < 0 ||
        sourceColumn + count > columns || destinationChild < 0 || destinationChild > columns ||
        (destinationChild >= sourceColumn && destinationChild <= sourceColumn + count))
        return false;
    beginMoveColumns(QModelIndex(), sourceColumn, sourceColumn + count - 1, QModelIndex(), destinationChild);
    const auto move = [&](QStringList& list) {
        QStringList moved = list.mid(sourceColumn, count);
        list.remove(sourceColumn, count);
        // Removing the block shifts later columns left by count. Moving column 0 of A B C D to
        // position 3 leaves B C D and a target of 3 - 1 = 2, giving B C A D.
        const int target = destinationChild > sourceColumn ? destinationChild - count : destinationChild;
        for (int i = 0; i < count; ++i) list.insert(target + i, moved[i]);
    };
    move(identifiers_);
    move(titles_);
    endMoveColumns();
    return true;
}

}  // namespace qv::app
