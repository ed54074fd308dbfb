#pragma once

#include "Archivable.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

namespace qv {

class KeyedArchiver;

// The coding scope of one object (or of the archive's top level) while it is being written.
class ArchiveEncoder {
public:
    void encodeInt(const QString& key, qint64 value);
    void encodeFloat(const QString& key, float value);
    void encodeDouble(const QString& key, double value);
    void encodeBool(const QString& key, bool value);
    void encodeBytes(const QString& key, const QByteArray& bytes);
    // Strings, numbers, dates, byte arrays, lists, string-keyed maps, the null marker, wrapped
    // archivable objects; an invalid QVariant is nil.
    void encodeObject(const QString& key, const QVariant& value);
    void encodeObject(const QString& key, const Archivable& object);
    void encodeObjectArray(const QString& key, const std::vector<const Archivable*>& objects);

    // Values without keys, stored under "$0", "$1", ... in the order written.
    void encodeUnkeyedObject(const QVariant& value);
    void encodeUnkeyedObject(const Archivable& object);
    void encodeUnkeyedFloat(float value);
    void encodeUnkeyedInt(qint64 value);

private:
    friend class KeyedArchiver;
    explicit ArchiveEncoder(KeyedArchiver& archiver) : archiver_(&archiver) {}
    QString nextUnkeyedKey();

    KeyedArchiver* archiver_;
    std::map<QString, void*> entries_;  // key -> plist node; ordered so files are deterministic
    int unkeyedCount_ = 0;
};

// Writes the platform's keyed-archive form as an XML property list: "$archiver"
// "NSKeyedArchiver", "$version" 100000, "$objects" (with "$null" first) and "$top".
class KeyedArchiver {
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // The top-level scope: keys written here go straight into "$top".
    ArchiveEncoder& topLevel() { return top_; }
    // The finished archive. The archiver is used up afterwards.
    QByteArray finishEncoding();

    // An archive whose "$top" holds the single key "root".
    static QByteArray archivedDataWithRootObject(const QVariant& root);
    static QByteArray archivedDataWithRootObject(const Archivable& root);

private:
    friend class ArchiveEncoder;
    uint64_t objectReference(const QVariant& value);
    uint64_t objectReference(const Archivable& object);
    uint64_t reserve();
    uint64_t classReference(const QStringList& chain);
    void* scopeToDictionary(ArchiveEncoder& scope);
    uint64_t encodeCustom(const Archivable& object, uint64_t index);

    std::vector<void*> objects_;
    QHash<QString, uint64_t> classes_;
    QHash<QString, uint64_t> strings_;
    QHash<const void*, uint64_t> identities_;
    std::vector<ArchivablePtr> pinned_;  // keeps shared objects alive so their addresses stay unique
    ArchiveEncoder top_;
    bool finished_ = false;
};

}  // namespace qv
