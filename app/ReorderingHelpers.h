#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <set>

class QMimeData;

namespace qv::app {

// A set of row positions, ascending.
using IndexSet = std::set<int>;

// The integer value of every element of a list of numbers.
IndexSet indexSetFromIntArray(const QVariantList& numbers);
// How many indexes of the set are strictly less than the given one.
int numberOfIndexesBelowIndex(const IndexSet& indexes, int index);

// Something whose elements can be moved one at a time.
class Reorderable {
public:
    virtual ~Reorderable() = default;
    virtual bool moveObjectAtIndex(qsizetype from, qsizetype to) = 0;
};

// Inserts the element at from before the element now at to, then removes it from its old place:
// it ends at to when it moved towards the front and at to - 1 when it moved towards the back.
template <class List> bool moveObjectAtIndex(List& list, qsizetype from, qsizetype to)
{
    if (from == to) return true;
    auto element = list[from];
    list.insert(list.begin() + to, element);
    list.erase(list.begin() + (from < to ? from : from + 1));
    return true;
}

// The reordering of any list that moveObjectAtIndex can work on.
template <class List> class ReorderableList : public Reorderable {
public:
    explicit ReorderableList(List& list) : list_(list) {}
    bool moveObjectAtIndex(qsizetype from, qsizetype to) override { return app::moveObjectAtIndex(list_, from, to); }

private:
    List& list_;
};

// Drag and drop of one row at a time within one table, on a pasteboard type of its own.
class RowReorderer {
public:
    enum class DropOperation { On, Above };

    explicit RowReorderer(const QString& pboardType) : pboardType_(pboardType) {}

    const QString& pboardType() const { return pboardType_; }
    void setPboardType(const QString& type) { pboardType_ = type; }
    int lastDropRow() const { return lastDropRow_; }
    int lastDragRow() const { return lastDragRow_; }

    // Only a single row is dragged; it is recorded and put on the pasteboard.
    bool writeToDragPasteboardForRowsArray(const QList<int>& rows, QMimeData& pasteboard);
    // A copy between rows of a drag of this type, nothing otherwise.
    bool validateDropForProposedRow(const QMimeData& pasteboard, int row, DropOperation operation) const;
    bool acceptDropAboveRow(const QMimeData& pasteboard, int row, Reorderable& data);
    // Where the row that stood at the position before the last move stands now.
    int newRowIndexOfPreDropRowIndex(int index) const;

private:
    QString pboardType_;
    int lastDropRow_ = -1;
    int lastDragRow_ = 0;
};

}  // namespace qv::app
