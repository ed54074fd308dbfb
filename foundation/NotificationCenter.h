#pragma once

#include <QString>
#include <QVarLengthArray>
#include <QVariantMap>
#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qv {

class NotificationChannel;

// One posted notification. The object is compared by identity only; it is never dereferenced by
// the center. `record` lets a hot-path poster hand observers a typed record (valid only while the
// notification is being delivered) in addition to, or instead of, the user information.
struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
    const void* record = nullptr;
};

// Delivers notifications synchronously on the posting thread to every observer whose name and
// object match (an empty name or a null object in the registration matches any), in the order
// they were added. Adding, removing and posting are safe from several threads at once; an
// observer removed while a post is under way is not called after its removal returned on the
// posting thread. Observers are kept by object, so adding, removing and posting cost what the
// observers of that object (and of any object) number, however many others there are.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;
    using ObserverId = std::uint64_t;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(const QString& name, const void* object, Callback callback);
    void removeObserver(ObserverId id);

    void post(const Notification& notification) const;
    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {}) const;

private:
    friend class NotificationChannel;

    struct Entry {
        Entry(ObserverId i, QString n, const void* o, Callback c)
            : id(i), name(std::move(n)), object(o), callback(std::move(c)) {}
        ObserverId id;
        QString name;
        const void* object;
        Callback callback;
        std::atomic<bool> active{true};
    };
    using EntryPtr = std::shared_ptr<const Entry>;
    using Matches = QVarLengthArray<EntryPtr, 16>;

    // The observers of the name and object in the order they were added; under the lock.
    void collect(const QString& name, const void* object, Matches& matches) const;
    static void deliver(const Matches& matches, const Notification& notification);

    mutable std::mutex mutex_;
    // Each object's observers in the order they were added; those of any object under nullptr.
    std::unordered_map<const void*, std::vector<std::shared_ptr<Entry>>> observersByObject_;
    std::unordered_map<ObserverId, const void*> objectOfObserver_;
    ObserverId nextId_ = 1;
    // Changes whenever an observer is added or removed, so channels know when to look again.
    std::atomic<uint64_t> generation_{1};
};

// One poster's way to post one notification name many times in a row, as the simulation does
// for every day: the matching observers are looked up again only when an observer came or went
// or the object changed, so a post takes no lock and compares no names. Deliveries are those of
// NotificationCenter::post. A channel belongs to one poster and is used on one thread at a time.
class NotificationChannel {
public:
    NotificationChannel(const NotificationCenter& center, QString name);
    NotificationChannel(const NotificationChannel&) = delete;
    NotificationChannel& operator=(const NotificationChannel&) = delete;

    const QString& name() const { return name_; }
    void post(const void* object, const void* record, const QVariantMap& userInfo = {});

private:
    const NotificationCenter* center_;
    QString name_;
    uint64_t generation_ = 0;  // never the center's
    const void* object_ = nullptr;
    NotificationCenter::Matches matches_;
    bool posting_ = false;
};

// Removes its observer when destroyed.
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    ObserverRegistration(NotificationCenter& center, const QString& name, const void* object,
                         NotificationCenter::Callback callback);
    ObserverRegistration(ObserverRegistration&& other) noexcept;
    ObserverRegistration& operator=(ObserverRegistration&& other) noexcept;
    ~ObserverRegistration();
    void reset();

private:
    NotificationCenter* center_ = nullptr;
    NotificationCenter::ObserverId id_ = 0;
};

}  // namespace qv
