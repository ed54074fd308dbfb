#pragma once

#include "ArrayController.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv::app {

// The drag-pasteboard form of table rows: the row numbers as a property list of integers, and
// the dragged objects as a keyed archive of their list.
namespace RowPasteboard {
QByteArray rowNumbersPropertyList(const QList<int>& rows);
// The row numbers, or nothing when the data is not a property list of integers.
std::optional<QList<int>> rowNumbers(const QByteArray& propertyList);
// The format naming the table a drag came from, so a drop knows whether it reorders its own rows.
inline QString sourceType() { return QStringLiteral("QuorvaneDragSourceType"); }
}  // namespace RowPasteboard

enum class DropOperation { None, Move, Copy };

// Dragging rows of one table and dropping them on it, or on the same table of another document
// or editor: a drop from the table's own source reorders (a move), any other drop inserts
// independent copies. Every step goes through the array controller, so the owner's indexed
// accessors record it for undo.
template <class T> class TableDragAndDrop {
public:
    using Archive = std::function<QByteArray(const std::vector<T>&)>;
    // Nothing when the data cannot be unarchived into objects of the table.
    using Unarchive = std::function<std::optional<std::vector<T>>(const QByteArray&)>;

    TableDragAndDrop(ArrayController<T>& controller, QString moveType, QString copyType, QByteArray sourceToken,
                     Archive archive, Unarchive unarchive)
        : controller_(controller), moveType_(std::move(moveType)), copyType_(std::move(copyType)),
          sourceToken_(std::move(sourceToken)), archive_(std::move(archive)), unarchive_(std::move(unarchive))
    {
    }

    QStringList types() const { return {moveType_, copyType_}; }

    // The row numbers in the order given and the objects at those rows.
    std::unique_ptr<QMimeData> writeRows(const QList<int>& rows) const
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(moveType_, RowPasteboard::rowNumbersPropertyList(rows));
        data->setData(copyType_, archive_(controller_.objectsAtIndexes(rows)));
        data->setData(RowPasteboard::sourceType(), sourceToken_);
        return data;
    }

    bool isOwnDrag(const QMimeData& data) const
    {
        return data.hasFormat(RowPasteboard::sourceType()) && data.data(RowPasteboard::sourceType()) == sourceToken_;
    }

    // A drop falls between rows, above the proposed one; answers the operation offered, or none
    // for data that is not of this table's pair of types.
    DropOperation validateDrop(const QMimeData& data) const
    {
        if (isOwnDrag(data)) return data.hasFormat(moveType_) ? DropOperation::Move : DropOperation::None;
        return data.hasFormat(copyType_) ? DropOperation::Copy : DropOperation::None;
    }

    bool acceptDrop(const QMimeData& data, int row)
    {
        row = std::clamp(row, 0, controller_.count());
        if (isOwnDrag(data)) {
            const std::optional<IndexSet> rows = validRows(data.data(moveType_));
            if (!rows) return false;
            const int first = controller_.moveArrangedObjectsFromIndexes(*rows, row);
            IndexSet moved;
            for (int i = 0; i < int(rows->size()); ++i) moved.insert(first + i);
            controller_.setSelectionIndexes(moved);
            return true;
        }
        if (!data.hasFormat(copyType_)) return false;
        const std::optional<std::vector<T>> objects = unarchive_(data.data(copyType_));
        if (!objects) return false;
        controller_.insertObjects(*objects, row);
        return true;
    }

private:
    // Row numbers from outside the process are checked: each within the table, none twice.
    std::optional<IndexSet> validRows(const QByteArray& propertyList) const
    {
        const std::optional<QList<int>> rows = RowPasteboard::rowNumbers(propertyList);
        if (!rows || rows->isEmpty()) return std::nullopt;
        IndexSet set;
        for (int r : *rows) {
            if (r < 0 || r >= controller_.count() || !set.insert(r).second) return std::nullopt;
        }
        return set;
    }

    ArrayController<T>& controller_;
    QString moveType_;
    QString copyType_;
    QByteArray sourceToken_;
    Archive archive_;
    Unarchive unarchive_;
};

}  // namespace qv::app
