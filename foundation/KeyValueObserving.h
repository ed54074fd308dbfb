#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

// Key-value coding and observation for model objects that editors bind to and that record
// their edits for undo. A subclass answers valueForKey/setValueForKey for its properties and
// wraps every change of a property in willChangeValueForKey/didChangeValueForKey (or uses
// changeProperty), so that observers of the key, and of the keys derived from it, hear of it with
// the old and the new value.
class KeyValueObservable {
public:
    struct Change {
        QString key;
        QVariant oldValue;
        QVariant newValue;
    };
    using Observer = std::function<void(KeyValueObservable& object, const Change& change)>;
    using ObserverId = std::uint64_t;

    KeyValueObservable() = default;
    KeyValueObservable(const KeyValueObservable&) {}  // observers stay with the original
    KeyValueObservable& operator=(const KeyValueObservable&) { return *this; }
    virtual ~KeyValueObservable() = default;

    virtual QVariant valueForKey(const QString& key) const = 0;
    virtual void setValueForKey(const QString& key, const QVariant& value) = 0;

    ObserverId addObserver(const QString& key, Observer observer);
    void removeObserver(ObserverId id);
    bool hasObservers() const { return !observers_.empty(); }

protected:
    // Keys whose values are computed from the given key and change with it.
    virtual QStringList keysDerivedFromKey(const QString&) const { return {}; }

    void willChangeValueForKey(const QString& key);
    void didChangeValueForKey(const QString& key);

    template <class T> void changeProperty(const QString& key, T& field, const T& value)
    {
        willChangeValueForKey(key);
        field = value;
        didChangeValueForKey(key);
    }

private:
    struct Entry {
        ObserverId id;
        QString key;
        Observer observer;
    };
    struct Pending {
        QString key;
        QVariant oldValue;
    };
    std::vector<Entry> observers_;
    std::vector<std::vector<Pending>> pending_;
    ObserverId nextId_ = 1;
};

}  // namespace qv
