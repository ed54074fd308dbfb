#include "KeyedArchiver.h"

#include "ArchiveClassNames.h"
#include "Exception.h"
#include "PlistXml.h"

#include <QTimeZone>
#include <plist/plist.h>

namespace qv {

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
plist_t node(void* p)
{
    return static_cast<plist_t>(p);
}
plist_t newString(const QString& s)
{
    return plist_new_string(s.toUtf8().constData());
}
plist_t uidNode(uint64_t index)
{
    return plist_new_uid(index);
}
constexpr double secondsFrom1970To2001 = 978307200.0;
}  // namespace

// ---- ArchiveEncoder ----

void ArchiveEncoder::encodeInt(const QString& key, qint64 value)
{
    entries_[key] = plist_new_uint(static_cast<uint64_t>(value));
}

void ArchiveEncoder::encodeFloat(const QString& key, float value)
{
    entries_[key] = plist_new_real(static_cast<double>(value));
}

void ArchiveEncoder::encodeDouble(const QString& key, double value)
{
    entries_[key] = plist_new_real(value);
}

void ArchiveEncoder::encodeBool(const QString& key, bool value)
{
    entries_[key] = plist_new_bool(value ? 1 : 0);
}

void ArchiveEncoder::encodeBytes(const QString& key, const QByteArray& bytes)
{
    entries_[key] = plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
}

void ArchiveEncoder::encodeObject(const QString& key, const QVariant& value)
{
    const uint64_t ref = archiver_->objectReference(value);
    entries_[key] = uidNode(ref);
}

void ArchiveEncoder::encodeObject(const QString& key, const Archivable& object)
{
    const uint64_t ref = archiver_->objectReference(object);
    entries_[key] = uidNode(ref);
}

void ArchiveEncoder::encodeObjectArray(const QString& key,
                                       const std::vector<const Archivable*>& objects)
{
    const uint64_t index = archiver_->reserve();
    ArchiveEncoder scope(*archiver_);
    plist_t array = plist_new_array();
    for (const Archivable* o : objects)
        plist_array_append_item(array, uidNode(o ? archiver_->objectReference(*o) : 0));
    scope.entries_[ArchiveKeys::objects()] = array;
    scope.entries_[ArchiveKeys::classKey()] = uidNode(archiver_->classReference(
        {ArchiveClass::mutableArray(), ArchiveClass::array(), ArchiveClass::object()}));
    archiver_->objects_[index] = archiver_->scopeToDictionary(scope);
    entries_[key] = uidNode(index);
}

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
    objects_.push_back(newString(QStringLiteral("$null")));
}

KeyedArchiver::~KeyedArchiver()
{
    if (!finished_) {
        for (void* o : objects_)
            if (o) plist_free(node(o));
        for (auto& [key, value] : top_.entries_) plist_free(node(value));
    }
}

uint64_t KeyedArchiver::reserve()
{
    objects_.push_back(nullptr);
    return objects_.size() - 1;
}

uint64_t KeyedArchiver::classReference(const QStringList& chain)
{
    const QString& name = chain.first();
    if (auto it = classes_.find(name); it != classes_.end()) return it.value();
    plist_t classes = plist_new_array();
    for (const QString& c : chain) plist_array_append_item(classes, newString(c));
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$classes", classes);
    plist_dict_set_item(dict, "$classname", newString(name));
    objects_.push_back(dict);
    const uint64_t index = objects_.size() - 1;
    classes_.insert(name, index);
    return index;
}

void* KeyedArchiver::scopeToDictionary(ArchiveEncoder& scope)
{
    plist_t dict = plist_new_dict();
    for (auto& [key, value] : scope.entries_)
        plist_dict_set_item(dict, key.toUtf8().constData(), node(value));
    scope.entries_.clear();
    return dict;
}

uint64_t KeyedArchiver::encodeCustom(const Archivable& object, uint64_t index)
{
    ArchiveEncoder scope(*this);
    object.encodeWithCoder(scope);
    scope.entries_[ArchiveKeys::classKey()] = uidNode(classReference(object.archiveClassChain()));
    objects_[index] = scopeToDictionary(scope);
    return index;
}

uint64_t KeyedArchiver::objectReference(const Archivable& object)
{
    return encodeCustom(object, reserve());
}

uint64_t KeyedArchiver::objectReference(const QVariant& value)
{
    if (!value.isValid()) return 0;
    const QMetaType type = value.metaType();

    if (type == QMetaType::fromType<ArchivablePtr>()) {
        ArchivablePtr object = value.value<ArchivablePtr>();
        if (!object) return 0;
        if (auto it = identities_.find(object.get()); it != identities_.end()) return it.value();
        const uint64_t index = reserve();
        identities_.insert(object.get(), index);
        pinned_.push_back(object);
        return encodeCustom(*object, index);
    }
    if (isNullMarker(value)) {
        ArchiveEncoder scope(*this);
        const uint64_t index = reserve();
        scope.entries_[ArchiveKeys::classKey()] =
            uidNode(classReference({ArchiveClass::null(), ArchiveClass::object()}));
        objects_[index] = scopeToDictionary(scope);
        return index;
    }

    switch (type.id()) {
    case QMetaType::QString: {
        const QString s = value.toString();
        if (auto it = strings_.find(s); it != strings_.end()) return it.value();
        objects_.push_back(newString(s));
        strings_.insert(s, objects_.size() - 1);
        return objects_.size() - 1;
    }
    case QMetaType::Bool:
        objects_.push_back(plist_new_bool(value.toBool() ? 1 : 0));
        return objects_.size() - 1;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        objects_.push_back(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
        return objects_.size() - 1;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        objects_.push_back(plist_new_uint(value.toULongLong()));
        return objects_.size() - 1;
    case QMetaType::Float:
        objects_.push_back(plist_new_real(static_cast<double>(value.toFloat())));
        return objects_.size() - 1;
    case QMetaType::Double:
        objects_.push_back(plist_new_real(value.toDouble()));
        return objects_.size() - 1;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        objects_.push_back(plist_new_data(b.constData(), static_cast<uint64_t>(b.size())));
        return objects_.size() - 1;
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        const uint64_t index = reserve();
        ArchiveEncoder scope(*this);
        plist_t array = plist_new_array();
        for (const QVariant& element : list) plist_array_append_item(array, uidNode(objectReference(element)));
        scope.entries_[ArchiveKeys::objects()] = array;
        scope.entries_[ArchiveKeys::classKey()] = uidNode(classReference(
            {ArchiveClass::mutableArray(), ArchiveClass::array(), ArchiveClass::object()}));
        objects_[index] = scopeToDictionary(scope);
        return index;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const QVariantMap map = value.toMap();
        const uint64_t index = reserve();
        ArchiveEncoder scope(*this);
        plist_t keys = plist_new_array();
        plist_t values = plist_new_array();
        for (auto it = map.begin(); it != map.end(); ++it) {
            plist_array_append_item(keys, uidNode(objectReference(QVariant(it.key()))));
            plist_array_append_item(values, uidNode(objectReference(it.value())));
        }
        scope.entries_[ArchiveKeys::keys()] = keys;
        scope.entries_[ArchiveKeys::objects()] = values;
        scope.entries_[ArchiveKeys::classKey()] = uidNode(classReference(
            {ArchiveClass::mutableDictionary(), ArchiveClass::dictionary(), ArchiveClass::object()}));
        objects_[index] = scopeToDictionary(scope);
        return index;
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        const uint64_t index = reserve();
        ArchiveEncoder scope(*this);
        const double seconds =
            static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 - secondsFrom1970To2001;
        scope.entries_[QStringLiteral("NS.time")] = plist_new_real(seconds);

        const QTimeZone zone = date.timeZone();
        QString zoneName = QString::fromUtf8(zone.id());
        if (zone == QTimeZone::utc() || zoneName.isEmpty() || zoneName == u"UTC") zoneName = QStringLiteral("GMT");
        const uint64_t zoneIndex = reserve();
        ArchiveEncoder zoneScope(*this);
        zoneScope.entries_[QStringLiteral("NS.name")] = uidNode(objectReference(QVariant(zoneName)));
        zoneScope.entries_[ArchiveKeys::classKey()] =
            uidNode(classReference({ArchiveClass::timeZone(), ArchiveClass::object()}));
        objects_[zoneIndex] = scopeToDictionary(zoneScope);

        scope.entries_[QStringLiteral("NS.timezone")] = uidNode(zoneIndex);
        scope.entries_[QStringLiteral("NS.format")] =
            uidNode(objectReference(QVariant(QStringLiteral("%Y-%m-%d %H:%M:%S %z"))));
        scope.entries_[ArchiveKeys::classKey()] = uidNode(classReference(
            {ArchiveClass::calendarDate(), ArchiveClass::date(), ArchiveClass::object()}));
        objects_[index] = scopeToDictionary(scope);
        return index;
    }
    default: break;
    }
    raiseInternalInconsistency(
        QStringLiteral("A value of type %1 cannot be archived").arg(QString::fromLatin1(type.name())));
}

QByteArray KeyedArchiver::finishEncoding()
{
    QV_ASSERT(!finished_, QStringLiteral("The archive was already finished"));
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$archiver", newString(QStringLiteral("NSKeyedArchiver")));
    plist_t objects = plist_new_array();
    for (void* o : objects_) plist_array_append_item(objects, o ? node(o) : newString(QStringLiteral("$null")));
    plist_dict_set_item(root, "$objects", objects);
    plist_dict_set_item(root, "$top", node(scopeToDictionary(top_)));
    plist_dict_set_item(root, "$version", plist_new_uint(100000));
    finished_ = true;
    objects_.clear();
    PlistTree tree(root);
    return writePlistXml(tree.get());
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant& root)
{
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
