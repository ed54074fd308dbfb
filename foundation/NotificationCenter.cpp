/*
 * Delivers notifications to callbacks registered for one object or, with a null object, for any. A
 * post gathers the matching entries under the center's mutex and calls them after releasing it, so
 * a callback may add, remove or post. A channel keeps the matches for its name and latest object,
 * gathering them again when the object differs or the generation counter, raised whenever an
 * observer is added or removed, has moved. A registration handle removes its observer when
 * destroyed.
 */
#include "NotificationCenter.h"

#include <atomic>

namespace qv {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString& name,
                                                               const void* object,
                                                               Callback callback)
{
    std::lock_guard lock(mutex_);
    // Ids only grow, so appending keeps each bucket sorted by id, which the merge in collect
    // needs.
    const ObserverId id = nextId_++;
    observersByObject_[object].push_back(std::make_shared<Entry>(id, name, object, std::move(callback)));
    objectOfObserver_.emplace(id, object);
    generation_.fetch_add(1, std::memory_order_release);
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::lock_guard lock(mutex_);
    const auto found = objectOfObserver_.find(id);
    // An unknown or already removed id is ignored.
    if (found == objectOfObserver_.end()) return;
    // The bucket is looked up first because erasing the id's record destroys the key it is found
    // by.
    const auto bucket = observersByObject_.find(found->second);
    objectOfObserver_.erase(found);
    std::vector<std::shared_ptr<Entry>>& entries = bucket->second;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->id != id) continue;
        (*it)->active.store(false, std::memory_order_release);
        entries.erase(it);
        break;
    }
    // An object's address may be taken again by another: its bucket starts afresh.
    if (entries.empty()) observersByObject_.erase(bucket);
    generation_.fetch_add(1, std::memory_order_release);
}

// The caller must hold the mutex. Matches are appended, so a reused list has to be cleared first.
void NotificationCenter::collect(const QString& name, const void* object, Matches& matches) const
{
    static const std::vector<std::shared_ptr<Entry>> none;
    auto bucket = [this](const void* key) -> const std::vector<std::shared_ptr<Entry>>& {
        const auto it = observersByObject_.find(key);
        return it == observersByObject_.end() ? none : it->second;
    };
    // A null object would otherwise walk the bucket for any object twice.
    const auto& ofObject = object ? bucket(object) : none;
    const auto& ofAny = bucket(nullptr);
    // Both lists are in the order of addition; merged, so is the delivery.
    auto a = ofObject.begin(), b = ofAny.begin();
    while (a != ofObject.end() || b != ofAny.end()) {
        // The smaller id goes first: ids 2 and 5 for the object and 3 for any give 2, 3, 5.
        const bool takeA = b == ofAny.end() || (a != ofObject.end() && (*a)->id < (*b)->id);
        const std::shared_ptr<Entry>& e = takeA ? *a++ : *b++;
        // An observer with an empty name gets every notification.
        if (e->name.isEmpty() || e->name == name) matches.append(e);
    }
}

void NotificationCenter::deliver(const Matches& matches, const Notification& notification)
{
    for (const EntryPtr& e : matches) {
        // Skips an observer removed since the matches were gathered, perhaps by an earlier
        // callback in this loop.
        if (!e->active.load(std::memory_order_acquire)) continue;
        e->callback(notification);
    }
}

void NotificationCenter::post(const Notification& notification) const
{
    Matches matches;
    {
        std::lock_guard lock(mutex_);
        collect(notification.name, notification.object, matches);
    }
    deliver(matches, notification);
}

void NotificationCenter::post(const QString& name, const void* object,
                              const QVariantMap& userInfo) const
{
    post(Notification{name, object, userInfo, nullptr});
}

NotificationChannel::NotificationChannel(const NotificationCenter& center, QString name)
    : center_(&center), name_(std::move(name))
{
}

void NotificationChannel::post(const void* object, const void* record, const QVariantMap& userInfo)
{
    const Notification notification{name_, object, userInfo, record};
    // An observer that posts on the same channel while it is delivered gets the plain path, so
    // the list being walked stays as it is.
    if (posting_) {
        center_->post(notification);
        return;
    }
    if (generation_ != center_->generation_.load(std::memory_order_acquire) || object_ != object) {
        matches_.clear();
        std::lock_guard lock(center_->mutex_);
        // Read under the same lock as the matches, so the two belong together; writers change the
        // counter under that lock, hence the relaxed load.
        generation_ = center_->generation_.load(std::memory_order_relaxed);
        object_ = object;
        center_->collect(name_, object, matches_);
    }
    // Clears the flag even when a callback throws; otherwise later posts would all take the plain
    // path.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(posting_);
    NotificationCenter::deliver(matches_, notification);
}

ObserverRegistration::ObserverRegistration(NotificationCenter& center, const QString& name,
                                           const void* object,
                                           NotificationCenter::Callback callback)
    : center_(&center), id_(center.addObserver(name, object, std::move(callback)))
{
}

// The source is left without a center, so its destructor removes nothing.
ObserverRegistration::ObserverRegistration(ObserverRegistration&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), id_(std::exchange(other.id_, 0))
{
}

ObserverRegistration& ObserverRegistration::operator=(ObserverRegistration&& other) noexcept
{
    if (this != &other) {
        // The observer held so far is removed before the new one is taken over.
        reset();
        center_ = std::exchange(other.center_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ObserverRegistration::~ObserverRegistration()
{
    reset();
}

void ObserverRegistration::reset()
{
    // The center must still exist here. Clearing the fields makes a second reset harmless.
    if (center_) center_->removeObserver(id_);
    center_ = nullptr;
    id_ = 0;
}

}  // namespace qv
