#pragma once

#include "Archivable.h"
#include "PlistXml.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <functional>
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
    // An object is known by its address: one referenced again, here or wrapped in a value, is
    // written once and referred to by its reference. It must therefore live until the archive
    // is finished.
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

    void set(const QString& key, plist_t node) { entries_[key] = PlistNode(node); }

    KeyedArchiver* archiver_;
    std::map<QString, PlistNode> entries_;  // ordered so files are deterministic
    int unkeyedCount_ = 0;
};

// Writes the platform's keyed-archive form as an XML property list: "$archiver"
// "NSKeyedArchiver", "$version" 100000, "$objects" (with "$null" first) and "$top". Writes every
// value the unarchiver reads. A value it cannot write raises the internal-inconsistency exception;
// whatever was built until then is freed with the archiver.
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
    uint64_t objectReference(const ArchivablePtr& object);
    uint64_t append(plist_t node);
    uint64_t reserve();
    // Fills a reserved place with the scope's entries and a class record for the chain.
    void fill(uint64_t index, ArchiveEncoder& scope, const QStringList& chain);
    uint64_t classReference(const QStringList& chain);
    uint64_t arrayReference(size_t count, const std::function<uint64_t(size_t)>& elementReference);
    uint64_t dictionaryReference(const QVariantMap& map);
    uint64_t dateReference(const QDateTime& date);
    uint64_t timeZoneReference(const QTimeZone& zone);
    PlistNode scopeToDictionary(ArchiveEncoder& scope);

    std::vector<PlistNode> objects_;  // an empty place is one still being written
    QHash<QString, uint64_t> classes_;
    QHash<QString, uint64_t> strings_;
    QHash<const void*, uint64_t> identities_;
    std::vector<ArchivablePtr> pinned_;  // keeps wrapped objects alive so their addresses stay unique
    ArchiveEncoder top_;
    bool finished_ = false;
};

}  // namespace qv
