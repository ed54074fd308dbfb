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
    auto next = std::make_shared<std::vector<Entry>>(*observers_);
    const ObserverId id = nextId_++;
    next->push_back(Entry{id, name, object, std::move(callback),
                          std::make_shared<std::atomic<bool>>(true)});
    observers_ = std::move(next);
    generation_.fetch_add(1, std::memory_order_release);
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Entry>>();
    next->reserve(observers_->size());
    for (const Entry& e : *observers_) {
        if (e.id == id) e.active->store(false, std::memory_order_release);
        else next->push_back(e);
    }
    observers_ = std::move(next);
    generation_.fetch_add(1, std::memory_order_release);
}

void NotificationCenter::post(const Notification& notification) const
{
    Snapshot snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = observers_;
    }
    for (const Entry& e : *snapshot) {
        if (!e.name.isEmpty() && e.name != notification.name) continue;
        if (e.object && e.object != notification.object) continue;
        if (!e.active->load(std::memory_order_acquire)) continue;
        e.callback(notification);
    }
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
        std::lock_guard lock(center_->mutex_);
        snapshot_ = center_->observers_;
        generation_ = center_->generation_.load(std::memory_order_relaxed);
        object_ = object;
        matches_.clear();
        for (const NotificationCenter::Entry& e : *snapshot_) {
            if (!e.name.isEmpty() && e.name != name_) continue;
            if (e.object && e.object != object) continue;
            matches_.push_back(&e);
        }
    }
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(posting_);
    for (const NotificationCenter::Entry* e : matches_) {
        if (!e->active->load(std::memory_order_acquire)) continue;
        e->callback(notification);
    }
}

ObserverRegistration::ObserverRegistration(NotificationCenter& center, const QString& name,
                                           const void* object,
                                           NotificationCenter::Callback callback)
    : center_(&center), id_(center.addObserver(name, object, std::move(callback)))
{
}

ObserverRegistration::ObserverRegistration(ObserverRegistration&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), id_(std::exchange(other.id_, 0))
{
}

ObserverRegistration& ObserverRegistration::operator=(ObserverRegistration&& other) noexcept
{
    if (this != &other) {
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
    if (center_) center_->removeObserver(id_);
    center_ = nullptr;
    id_ = 0;
}

}  // namespace qv
