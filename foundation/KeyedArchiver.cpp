/*
 * Flattens a graph of values into a keyed archive: a numbered list of property-list nodes that
 * refer to one another by UID, the index in that list. Encoding calls collect entries in an
 * ArchiveEncoder scope and pass object values to KeyedArchiver, which answers with an index.
 * Simple values are appended at once; compound ones reserve a slot, write their contents through a
 * scope of their own and then fill the slot. Objects are shared by address, strings by value and
 * classes by name. finishEncoding moves all nodes out, so it comes last and works once.
 */
#include "KeyedArchiver.h"

#include "CalendarDate.h"

#include "ArchiveClassNames.h"
#include "Exception.h"

#include <QReadWriteLock>
#include <plist/plist.h>

namespace qv {

// A valid variant of type nullptr_t, and so distinct from an invalid one: objectReference gives
// the marker an object of its own, but answers index 0 for an invalid variant.
QVariant nullMarker()
{
    return QVariant::fromValue(nullptr);
}

bool isNullMarker(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

QVariant archivableVariant(ArchivablePtr object)
{
    return QVariant::fromValue(std::move(object));
}

namespace {
struct ArchivableTypes {
    QReadWriteLock lock;
    QHash<int, ArchivableAccess> access;
};

// Built on first use, so types can be registered from static initialisers in other files, whatever
// order those run in.
ArchivableTypes& archivableTypes()
{
    static ArchivableTypes types;
    return types;
}

plist_t uidNode(uint64_t index)
{
    return plist_new_uid(index);
}
// 31 years with 8 leap days: (31 * 365 + 8) * 86400 = 978307200.
constexpr double secondsFrom1970To2001 = 978307200.0;

const QStringList& arrayChain()
{
    static const QStringList chain{ArchiveClass::mutableArray(), ArchiveClass::array(), ArchiveClass::object()};
    return chain;
}
}  // namespace

void registerArchivableType(QMetaType type, ArchivableAccess access)
{
    ArchivableTypes& types = archivableTypes();
    QWriteLocker locker(&types.lock);
    types.access.insert(type.id(), access);
}

ArchivablePtr archivableInVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<ArchivablePtr>()) return value.value<ArchivablePtr>();
    ArchivableTypes& types = archivableTypes();
    ArchivableAccess access = nullptr;
    {
        // The lock covers only the lookup. The function is called after it is released, so a
        // conversion that registers a type itself does not deadlock.
        QReadLocker locker(&types.lock);
        access = types.access.value(value.metaType().id());
    }
    return access ? access(value) : nullptr;
}

// ---- ArchiveEncoder ----

void ArchiveEncoder::encodeInt(const QString& key, qint64 value)
{
    set(key, newIntegerNode(value));
}

// Property-list reals are doubles, so 0.1f is written as about 0.1000000015; narrowing that to
// float gives 0.1f back.
void ArchiveEncoder::encodeFloat(const QString& key, float value)
{
    set(key, plist_new_real(static_cast<double>(value)));
}

void ArchiveEncoder::encodeDouble(const QString& key, double value)
{
    set(key, plist_new_real(value));
}

void ArchiveEncoder::encodeBool(const QString& key, bool value)
{
    set(key, plist_new_bool(value ? 1 : 0));
}

void ArchiveEncoder::encodeBytes(const QString& key, const QByteArray& bytes)
{
    set(key, plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size())));
}

void ArchiveEncoder::encodeObject(const QString& key, const QVariant& value)
{
    const uint64_t ref = archiver_->objectReference(value);
    set(key, uidNode(ref));
}

void ArchiveEncoder::encodeObject(const QString& key, const Archivable& object)
{
    const uint64_t ref = archiver_->objectReference(object);
    set(key, uidNode(ref));
}

void ArchiveEncoder::encodeObjectArray(const QString& key,
                                       const std::vector<const Archivable*>& objects)
{
    // Elements are archived through a callback because the array must reserve its own slot before
    // any of them takes one. A null pointer becomes index 0, the "$null" entry.
    const uint64_t ref = archiver_->arrayReference(objects.size(), [&](size_t i) {
        return objects[i] ? archiver_->objectReference(*objects[i]) : 0;
    });
    set(key, uidNode(ref));
}

// One counter serves objects, floats and integers alike, so the order of the unkeyed calls decides
// the keys: at a count of 2 the next value gets "$2", whatever its type.
QString ArchiveEncoder::nextUnkeyedKey()
{
    return QStringLiteral("$%1").arg(unkeyedCount_++);
}

void ArchiveEncoder::encodeUnkeyedObject(const QVariant& value)
{
    encodeObject(nextUnkeyedKey(), value);
}

void ArchiveEncoder::encodeUnkeyedObject(const Archivable& object)
{
    encodeObject(nextUnkeyedKey(), object);
}

void ArchiveEncoder::encodeUnkeyedFloat(float value)
{
    encodeFloat(nextUnkeyedKey(), value);
}

void ArchiveEncoder::encodeUnkeyedInt(qint64 value)
{
    encodeInt(nextUnkeyedKey(), value);
}

// ---- KeyedArchiver ----

KeyedArchiver::KeyedArchiver() : top_(*this)
{
    // Must be the first entry: index 0 stands for nil wherever a reference is answered.
    objects_.emplace_back(newStringNode(QStringLiteral("$null")));
}

KeyedArchiver::~KeyedArchiver() = default;

uint64_t KeyedArchiver::append(plist_t node)
{
    objects_.emplace_back(node);
    return objects_.size() - 1;
}

// Leaves an empty slot whose index can be handed out before the contents exist. The caller must
// fill it; a slot still empty at the end is written as "$null".
uint64_t KeyedArchiver::reserve()
{
    objects_.emplace_back();
    return objects_.size() - 1;
}

// The chain must not be empty and runs from the class itself to its root. Only the first name is
// looked up, so a later chain starting with the same name gets the entry written first.
uint64_t KeyedArchiver::classReference(const QStringList& chain)
{
    const QString& name = chain.first();
    if (auto it = classes_.find(name); it != classes_.end()) return it.value();
    PlistNode classes(plist_new_array());
    for (const QString& c : chain) plist_array_append_item(classes.get(), newStringNode(c));
    PlistNode dict(plist_new_dict());
    plist_dict_set_item(dict.get(), "$classes", classes.release());
    plist_dict_set_item(dict.get(), "$classname", newStringNode(name));
    const uint64_t index = append(static_cast<plist_t>(dict.release()));
    classes_.insert(name, index);
    return index;
}

// Ownership of each node passes to the dictionary, which leaves the scope empty.
PlistNode KeyedArchiver::scopeToDictionary(ArchiveEncoder& scope)
{
    PlistNode dict(plist_new_dict());
    for (auto& [key, value] : scope.entries_)
        plist_dict_set_item(dict.get(), plistText(key).constData(), static_cast<plist_t>(value.release()));
    scope.entries_.clear();
    return dict;
}

// The class reference is added after the contents, so on its first use a class entry lands behind
// everything the object refers to.
void KeyedArchiver::fill(uint64_t index, ArchiveEncoder& scope, const QStringList& chain)
{
    scope.set(ArchiveKeys::classKey(), uidNode(classReference(chain)));
    objects_[index] = scopeToDictionary(scope);
}

// Sharing goes by address, not equality: two equal objects are written twice, one object met twice
// is written once. The object must therefore stay alive until the archive is done.
uint64_t KeyedArchiver::objectReference(const Archivable& object)
{
    if (auto it = identities_.find(&object); it != identities_.end()) return it.value();
    // Known before its contents are written, so an object that refers back to itself gets a
    // reference instead of an endless archive.
    const uint64_t index = reserve();
    identities_.insert(&object, index);
    ArchiveEncoder scope(*this);
    object.encodeWithCoder(scope);
    fill(index, scope, object.archiveClassChain());
    return index;
}

uint64_t KeyedArchiver::objectReference(const ArchivablePtr& object)
{
    if (!object) return 0;
    // Holds on to the object while archiving goes on; if it were freed, a later object at the same
    // address would be mistaken for it.
    pinned_.push_back(object);
    return objectReference(*object);
}

uint64_t KeyedArchiver::arrayReference(size_t count, const std::function<uint64_t(size_t)>& elementReference)
{
    // The array takes its place before its elements, as the platform writes it.
    const uint64_t index = reserve();
    PlistNode array(plist_new_array());
    for (size_t i = 0; i < count; ++i) {
        const uint64_t ref = elementReference(i);
        plist_array_append_item(array.get(), uidNode(ref));
    }
    ArchiveEncoder scope(*this);
    scope.entries_[ArchiveKeys::objects()] = std::move(array);
    fill(index, scope, arrayChain());
    return index;
}

// Keys and values go into two parallel arrays, matched by position, in the map's sorted key order.
// As the root value, {"a": 1, "b": 1} takes slot 1, "a" 2, its number 3, "b" 4, its number 5 and
// the class 6; equal numbers are not shared.
uint64_t KeyedArchiver::dictionaryReference(const QVariantMap& map)
{
    const uint64_t index = reserve();
    PlistNode keys(plist_new_array());
    PlistNode values(plist_new_array());
    for (auto it = map.begin(); it != map.end(); ++it) {
        const uint64_t key = objectReference(QVariant(it.key()));
        plist_array_append_item(keys.get(), uidNode(key));
        const uint64_t value = objectReference(it.value());
        plist_array_append_item(values.get(), uidNode(value));
    }
    ArchiveEncoder scope(*this);
    scope.entries_[ArchiveKeys::keys()] = std::move(keys);
    scope.entries_[ArchiveKeys::objects()] = std::move(values);
    fill(index, scope,
         {ArchiveClass::mutableDictionary(), ArchiveClass::dictionary(), ArchiveClass::object()});
    return index;
}

uint64_t KeyedArchiver::timeZoneReference(const QTimeZone& zone)
{
    QString zoneName = QString::fromUtf8(zone.id());
    // The spellings of UTC become "GMT", and fixed offsets take the platform's form: "UTC+01:00"
    // is written as "GMT+0100". The current time serves only to ask for an offset that does not
    // vary. Other names pass unchanged.
    if (zone == QTimeZone::utc() || zoneName.isEmpty() || zoneName == u"UTC") zoneName = QStringLiteral("GMT");
    else if (fixedOffsetOfZoneName(zoneName)) zoneName = fixedOffsetZoneName(zone.offsetFromUtc(QDateTime::currentDateTimeUtc()));
    const uint64_t index = reserve();
    ArchiveEncoder scope(*this);
    scope.set(QStringLiteral("NS.name"), uidNode(objectReference(QVariant(zoneName))));
    fill(index, scope, {ArchiveClass::timeZone(), ArchiveClass::object()});
    return index;
}

uint64_t KeyedArchiver::dateReference(const QDateTime& date)
{
    const uint64_t index = reserve();
    ArchiveEncoder scope(*this);
    // Counted from 2001 in UTC, whatever the date's zone: 2001-01-02 00:00 UTC gives 978393600 -
    // 978307200 = 86400. Milliseconds survive as the fraction.
    const double seconds = static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 - secondsFrom1970To2001;
    scope.set(QStringLiteral("NS.time"), plist_new_real(seconds));
    scope.set(QStringLiteral("NS.timezone"), uidNode(timeZoneReference(date.timeZone())));
    // An ordinary string, so all dates in an archive share one entry for it.
    scope.set(QStringLiteral("NS.format"),
              uidNode(objectReference(QVariant(QStringLiteral("%Y-%m-%d %H:%M:%S %z")))));
    fill(index, scope, {ArchiveClass::calendarDate(), ArchiveClass::date(), ArchiveClass::object()});
    return index;
}

uint64_t KeyedArchiver::objectReference(const QVariant& value)
{
    if (!value.isValid()) return 0;
    const QMetaType type = value.metaType();

    if (isNullMarker(value)) {
        const uint64_t index = reserve();
        ArchiveEncoder scope(*this);
        fill(index, scope, {ArchiveClass::null(), ArchiveClass::object()});
        return index;
    }
    if (type == QMetaType::fromType<QTimeZone>()) return timeZoneReference(value.value<QTimeZone>());

    switch (type.id()) {
    case QMetaType::QString: {
        const QString s = value.toString();
        // Only strings are shared by value; numbers, dates and containers get a new entry each
        // time.
        if (auto it = strings_.find(s); it != strings_.end()) return it.value();
        const uint64_t index = append(newStringNode(s));
        strings_.insert(s, index);
        return index;
    }
    case QMetaType::Bool: return append(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return append(newIntegerNode(value.toLongLong()));
    case QMetaType::ULong:
    // Kept apart from the signed types because values above 9223372036854775807 do not fit a
    // qint64.
    case QMetaType::ULongLong: return append(newUnsignedIntegerNode(value.toULongLong()));
    case QMetaType::Float: return append(plist_new_real(static_cast<double>(value.toFloat())));
    case QMetaType::Double: return append(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        return append(plist_new_data(b.constData(), static_cast<uint64_t>(b.size())));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return arrayReference(static_cast<size_t>(list.size()), [&](size_t i) { return objectReference(list[qsizetype(i)]); });
    }
    case QMetaType::QVariantMap:
    // Going through a map puts a hash's entries in key order, so the output does not depend on
    // hash order.
    case QMetaType::QVariantHash: return dictionaryReference(value.toMap());
    case QMetaType::QDateTime: return dateReference(value.toDateTime());
    default: break;
    }
    // Reached by object pointers and registered types. A type that yields no object raises, except
    // for an empty ArchivablePtr.
    if (ArchivablePtr object = archivableInVariant(value)) return objectReference(object);
    if (type == QMetaType::fromType<ArchivablePtr>()) return 0;  // an empty pointer is nil
    raiseInternalInconsistency(
        QStringLiteral("A value of type %1 cannot be archived").arg(QString::fromLatin1(type.name())));
}

QByteArray KeyedArchiver::finishEncoding()
{
    QV_ASSERT(!finished_, QStringLiteral("The archive was already finished"));
    finished_ = true;
    PlistTree root(plist_new_dict());
    plist_dict_set_item(root.get(), "$archiver", newStringNode(QStringLiteral("NSKeyedArchiver")));
    PlistNode objects(plist_new_array());
    // Nodes move over in slot order without gaps, because the UIDs already written are positions
    // in this list.
    for (PlistNode& o : objects_)
        plist_array_append_item(objects.get(),
                                o ? static_cast<plist_t>(o.release()) : newStringNode(QStringLiteral("$null")));
    objects_.clear();
    plist_dict_set_item(root.get(), "$objects", static_cast<plist_t>(objects.release()));
    plist_dict_set_item(root.get(), "$top", static_cast<plist_t>(scopeToDictionary(top_).release()));
    plist_dict_set_item(root.get(), "$version", plist_new_uint(100000));
    return writePlistXml(root.get());
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant& root)
{
    // A new archiver for each call, so nothing is shared between two archives.
    KeyedArchiver archiver;
    archiver.topLevel().encodeObject(QStringLiteral("root"), root);
    return archiver.finishEncoding();
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const Archivable& root)
{
    KeyedArchiver archiver;
    archiver.topLevel().encodeObject(QStringLiteral("root"), root);
    return archiver.finishEncoding();
}

}  // namespace qv
