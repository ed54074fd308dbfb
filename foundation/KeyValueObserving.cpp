/*
 * Tells observers of a change by bracketing it: the opening call saves the old values of the key
 * and its derived keys as one batch on a stack, and the closing call pops the batch, reads the new
 * values and calls the observers.
 */
#include "KeyValueObserving.h"

#include "Exception.h"

namespace qv {

KeyValueObservable::ObserverId KeyValueObservable::addObserver(const QString& key, Observer observer)
{
    const ObserverId id = nextId_++;
    observers_.push_back(Entry{id, key, std::move(observer)});
    return id;
}

void KeyValueObservable::removeObserver(ObserverId id)
{
    std::erase_if(observers_, [id](const Entry& e) { return e.id == id; });
}

void KeyValueObservable::willChangeValueForKey(const QString& key)
{
    std::vector<Pending> batch;
    batch.push_back(Pending{key, valueForKey(key)});
    for (const QString& derived : keysDerivedFromKey(key)) batch.push_back(Pending{derived, valueForKey(derived)});
    pending_.push_back(std::move(batch));
}

void KeyValueObservable::didChangeValueForKey(const QString& key)
{
    // Brackets may nest but close innermost first: after opening "a" then "b", closing "a" finds
    // "b" on top and raises.
    QV_ASSERT(!pending_.empty() && pending_.back().front().key == key,
              QStringLiteral("didChangeValueForKey without a matching willChangeValueForKey"));
    // Popped before observers are told, so that they can bracket changes of their own.
    const std::vector<Pending> batch = std::move(pending_.back());
    pending_.pop_back();
    for (const Pending& p : batch) {
        const Change change{p.key, p.oldValue, valueForKey(p.key)};
        // Observers may add or remove observers while they are told; work on a copy.
        const std::vector<Entry> current = observers_;
        for (const Entry& e : current) {
            if (e.key != p.key) continue;
            // An observer removed by one called earlier is skipped.
            const bool stillThere = std::any_of(observers_.begin(), observers_.end(),
                                                [&e](const Entry& o) { return o.id == e.id; });
            if (stillThere) e.observer(*this, change);
        }
    }
}

}  // namespace qv
