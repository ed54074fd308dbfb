/*
 * Presents the objects of an array controller as an editable Qt table. Changes of the list arrive
 * as controller signals, which become Qt's begin and end calls; changes of a value arrive through
 * observers placed on each object. Edits and drops go the other way, inside the owner's undo step,
 * and the view is refreshed by the notifications that come back. The controller and the
 * drag-and-drop helper are not owned and must stay alive while the model is in use.
 */
#pragma once

#include "ArrayController.h"
#include "TableDragAndDrop.h"
#include "foundation/KeyValueObserving.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMimeData>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv::app {

// One column of a table over an array controller: a property of the objects, shown and edited
// through key-value coding.
struct TableColumn {
    TableColumn(QString t, QString k, bool e = true, QStringList c = {}, QString w = {})
        : title(std::move(t)), key(std::move(k)), editable(e), choices(std::move(c)), editableWhenKey(std::move(w))
    {
    }
    QString title;
    QString key;
    bool editable = true;
    // The texts an edit chooses from (a pop-up), or none for free text.
    QStringList choices;
    // A property that says whether the cell can be edited (empty: always).
    QString editableWhenKey;
};

// A table model over an array controller of observable objects: it follows the controller's
// insertions and removals and every object's edits, edits cells through key-value coding (which
// the owner records for undo), and takes drags and drops through the table's drag and drop.
template <class T> class ArrayTableModel : public QAbstractTableModel {
public:
    using Element = std::shared_ptr<T>;
    // Runs a change as one step of the owner's undo (the whole drop, for example).
    using AsOneStep = std::function<void(const std::function<void()>&)>;

    // A null dragAndDrop turns drags and drops off. asOneStep must be callable, since edits and
    // drops run through it unchecked.
    ArrayTableModel(ArrayController<Element>& controller, QList<TableColumn> columns,
                    TableDragAndDrop<Element>* dragAndDrop, AsOneStep asOneStep, QObject* parent = nullptr)
        : QAbstractTableModel(parent), controller_(controller), columns_(std::move(columns)),
          dragAndDrop_(dragAndDrop), asOneStep_(std::move(asOneStep))
    {
        // Qt wants beginInsertRows while rowCount() still answers the old number, so it hangs on
        // the signal sent before the change.
        QObject::connect(&controller_, &ArrayControllerBase::aboutToInsert, this,
                         [this](int row) { beginInsertRows({}, row, row); });
        QObject::connect(&controller_, &ArrayControllerBase::inserted, this, [this](int row) {
            observe(controller_.objectAt(row));
            endInsertRows();
        });
        QObject::connect(&controller_, &ArrayControllerBase::aboutToRemove, this,
                         [this](int row) { beginRemoveRows({}, row, row); });
        // The object can no longer be fetched by its row here, so what has left is found by
        // comparing with what remains.
        QObject::connect(&controller_, &ArrayControllerBase::removed, this, [this](int) {
            unobserveRemoved();
            endRemoveRows();
        });
        // No old row can be matched to a new one after a replacement, so all observers are removed
        // and placed again.
        QObject::connect(&controller_, &ArrayControllerBase::reset, this, [this] {
            beginResetModel();
            unobserveAll();
            for (int i = 0; i < controller_.count(); ++i) observe(controller_.objectAt(i));
            endResetModel();
        });
        // Objects already in the controller are not announced by a signal, so they are observed
        // here.
        for (int i = 0; i < controller_.count(); ++i) observe(controller_.objectAt(i));
    }
    // The observers capture this model, so they have to be gone before it is.
    ~ArrayTableModel() override { unobserveAll(); }

    ArrayController<Element>& controller() const { return controller_; }

    // The table is flat: a cell has no child rows, as Qt expects of table models.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : controller_.count(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
            return columns_[section].title;
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        // Both roles give the same text, so an editor starts from what the cell shows.
        return controller_.objectAt(index.row())->valueForKey(columns_[index.column()].key).toString();
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || !isEditable(index)) return false;
        const Element object = controller_.objectAt(index.row());
        const QString key = columns_[index.column()].key;
        // An unchanged text counts as accepted but makes no undo step.
        if (object->valueForKey(key).toString() == value.toString()) return true;
        // dataChanged is not emitted here; the observer placed by observe() does it, which also
        // serves changes made outside the table.
        asOneStep_([&] { object->setValueForKey(key, value.toString()); });
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The invalid index stands for the empty area of the view, where a drop appends.
        if (!index.isValid()) return dragAndDrop_ ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (isEditable(index)) f |= Qt::ItemIsEditable;
        if (dragAndDrop_) f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        return f;
    }

    const QStringList& choicesForColumn(int column) const { return columns_[column].choices; }

    // ---- drag and drop ----
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    QStringList mimeTypes() const override { return dragAndDrop_ ? dragAndDrop_->types() : QStringList(); }

    // The dragged rows in the order given, each once.
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        if (!dragAndDrop_) return nullptr;
        QList<int> rows;
        // Selecting a whole row yields one index for each column: cells (2,0), (2,1) and (0,0)
        // give the rows 2 and 0.
        for (const QModelIndex& i : indexes)
            if (!rows.contains(i.row())) rows.append(i.row());
        // release() passes the ownership to the caller, as Qt expects of mimeData.
        return dragAndDrop_->writeRows(rows).release();
    }

    // The position is ignored: the data alone decides whether a drop is possible.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const override
    {
        return dragAndDrop_ && data && dragAndDrop_->validateDrop(*data) != DropOperation::None;
    }

    // A drop on a row falls above it; a drop below the last row appends.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) override
    {
        if (!dragAndDrop_ || !data || action == Qt::IgnoreAction) return false;
        // Qt reports a drop on a cell as a valid parent, one between rows as a row number and one
        // in the empty area as -1. In a table of four rows, a drop on row 2 gives 2, one just
        // above row 3 gives 3 and one in the empty area gives 4.
        const int target = parent.isValid() ? parent.row() : (row < 0 ? rowCount() : row);
        bool accepted = false;
        asOneStep_([&] { accepted = dragAndDrop_->acceptDrop(*data, target); });
        return accepted;
    }

    DropOperation dropOperation(const QMimeData* data) const
    {
        return dragAndDrop_ && data ? dragAndDrop_->validateDrop(*data) : DropOperation::None;
    }

private:
    // The condition is read from the row's object, so cells of one column can differ; observe()
    // watches its key too, so the row is refreshed when it changes.
    bool isEditable(const QModelIndex& index) const
    {
        const TableColumn& c = columns_[index.column()];
        if (!c.editable) return false;
        return c.editableWhenKey.isEmpty() || controller_.objectAt(index.row())->valueForKey(c.editableWhenKey).toBool();
    }

    void observe(const Element& object)
    {
        // An object that stands in the list twice gets only one set of observers.
        if (!object || observations_.contains(object.get())) return;
        QList<KeyValueObservable::ObserverId> ids;
        // Neither the callback nor the table of observers keeps the object alive.
        std::weak_ptr<T> weak = object;
        QStringList keys;
        for (const TableColumn& c : columns_) {
            keys.append(c.key);
            if (!c.editableWhenKey.isEmpty()) keys.append(c.editableWhenKey);
        }
        // Without this, a key shared by two columns would announce each change twice.
        keys.removeDuplicates();
        for (const QString& key : keys)
            ids.append(object->addObserver(key, [this, weak](KeyValueObservable&, const KeyValueObservable::Change&) {
                const Element strong = weak.lock();
                // The row is looked up at the time of the change, since insertions and removals
                // shift it; each place where the object stands is refreshed.
                for (int i = 0; strong && i < controller_.count(); ++i)
                    if (controller_.objectAt(i) == strong) Q_EMIT dataChanged(index(i, 0), index(i, columnCount() - 1));
            }));
        observations_.insert(object.get(), {weak, ids});
    }

    // Stops observing the objects that have left the content (an object may stand in it twice).
    void unobserveRemoved()
    {
        // With A, B, A in the list, removing the first A leaves A present, and its observers stay.
        QSet<const T*> present;
        for (int i = 0; i < controller_.count(); ++i) present.insert(controller_.objectAt(i).get());
        for (auto it = observations_.begin(); it != observations_.end();) {
            if (present.contains(it.key())) {
                ++it;
                continue;
            }
            if (const Element strong = it->first.lock())
                for (KeyValueObservable::ObserverId id : it->second) strong->removeObserver(id);
            // erase() answers the next entry, so the iterator is advanced by hand only for entries
            // that stay.
            it = observations_.erase(it);
        }
    }

    void unobserveAll()
    {
        for (auto it = observations_.begin(); it != observations_.end(); ++it)
            if (const Element strong = it->first.lock())
                for (KeyValueObservable::ObserverId id : it->second) strong->removeObserver(id);
        observations_.clear();
    }

    ArrayController<Element>& controller_;
    QList<TableColumn> columns_;
    TableDragAndDrop<Element>* dragAndDrop_;
    AsOneStep asOneStep_;
    // The address is only a key; the weak pointer tells whether the object still exists when its
    // observers are to be removed.
    QHash<const T*, std::pair<std::weak_ptr<T>, QList<KeyValueObservable::ObserverId>>> observations_;
};

}  // namespace qv::app
