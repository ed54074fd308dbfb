#pragma once

#include "Archivable.h"
#include "PlistXml.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace qv {

class KeyedUnarchiver;

// The coding scope of one archived object (or of the archive's top level) while it is read.
// Every read checks the type of what it finds; a wrong type, a dangling reference or an unknown
// class raises "NSInvalidUnarchiveOperationException".
class ArchiveDecoder {
public:
    bool containsValueForKey(const QString& key) const;
    // Scalars: stored inline or as a reference to a number object; a missing key reads 0/false.
    qint64 decodeInt(const QString& key);
    float decodeFloat(const QString& key);
    double decodeDouble(const QString& key);
    bool decodeBool(const QString& key);
    QByteArray decodeBytes(const QString& key);
    // Any object: nil (an invalid QVariant) when the key is missing or refers to "$null".
    QVariant decodeObject(const QString& key);
    // Typed reads: nil gives std::nullopt, another type raises.
    std::optional<QString> decodeString(const QString& key);
    // A text, the null string for nil.
    QString decodeText(const QString& key) { return decodeString(key).value_or(QString()); }
    std::optional<QVariantList> decodeList(const QString& key);
    std::optional<QVariantMap> decodeMap(const QString& key);
    std::optional<QDateTime> decodeDate(const QString& key);
    template <class T> std::optional<T> decodeValueOfType(const QString& key)
    {
        const QVariant v = decodeObject(key);
        if (!v.isValid()) return std::nullopt;
        if (v.metaType() != QMetaType::fromType<T>()) wrongType(key);
        return v.value<T>();
    }

    // Values without keys, read back in the order they were written ("$0", "$1", ...).
    QVariant decodeUnkeyedObject();
    float decodeUnkeyedFloat();
    qint64 decodeUnkeyedInt();
    QString nextUnkeyedKey();

    const QString& className() const { return className_; }

    [[noreturn]] void wrongType(const QString& key) const;

private:
    friend class KeyedUnarchiver;
    ArchiveDecoder(KeyedUnarchiver& owner, plist_t dictionary, QString className)
        : owner_(&owner), dict_(dictionary), className_(std::move(className)) {}
    plist_t item(const QString& key) const;
    double scalar(const QString& key);

    KeyedUnarchiver* owner_;
    plist_t dict_;
    QString className_;
    int unkeyedCount_ = 0;
};

// Reads the platform's keyed-archive form from an XML property list. Only the built-in classes
// (strings, numbers, data, arrays, dictionaries, the null marker, dates and time zones) and the
// classes registered with a decoder are made; anything else is refused. Integers above the
// signed 64-bit range read as unsigned values (quint64). Objects are decoded on
// demand, once each: two references to one object give the same value.
class KeyedUnarchiver {
public:
    using Decoder = std::function<QVariant(ArchiveDecoder&)>;

    // Raises "InvalidDocFormat" for text that is not a keyed archive.
    explicit KeyedUnarchiver(const QByteArray& xml, const PlistLimits& limits = {});

    void registerClass(const QString& className, Decoder decoder);
    // A decoder that answers an archivable object (held by value or by std::shared_ptr); its
    // type is registered with the archiver too, so what is read here can always be written.
    template <class F>
        requires(!std::is_same_v<std::invoke_result_t<F, ArchiveDecoder&>, QVariant>)
    void registerClass(const QString& className, F decoder)
    {
        using T = std::invoke_result_t<F, ArchiveDecoder&>;
        registerArchivableType<T>();
        registerClass(className, Decoder([decoder](ArchiveDecoder& c) { return QVariant::fromValue(decoder(c)); }));
    }
    ArchiveDecoder& topLevel() { return *top_; }

    // The object stored under "root" by archivedDataWithRootObject.
    QVariant decodeRootObject();

    static constexpr int maximumObjectDepth = 200;

private:
    friend class ArchiveDecoder;
    [[noreturn]] void fail(const QString& reason) const;
    QVariant decodeReference(plist_t valueNode);
    QVariant decodeObjectAt(uint64_t index);
    QVariant decodeClassed(plist_t dict, uint64_t index);
    std::optional<uint64_t> uidOf(plist_t node) const;
    QString classNameOf(plist_t dict, QStringList* chain) const;

    PlistTree tree_;
    plist_t objects_ = nullptr;
    uint32_t objectCount_ = 0;
    std::unique_ptr<ArchiveDecoder> top_;
    QHash<QString, Decoder> decoders_;
    QHash<uint64_t, QVariant> decoded_;
    QSet<uint64_t> inProgress_;
    int depth_ = 0;
};

}  // namespace qv
