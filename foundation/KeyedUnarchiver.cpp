/*
 * Turns an XML property list in keyed-archive form back into QVariant values. The constructor
 * checks the envelope and keeps pointers into the parsed tree. A read on a scope converts an
 * inline scalar or follows a reference to an index of the object table; an entry that is a
 * class-tagged dictionary opens a scope of its own, from which a built-in branch or a registered
 * decoder reads further keys, recursing the same way. The whole recursion shares a cache of
 * finished objects, a set of indices in progress and a depth count. A decoder must be registered
 * before the first read that reaches its class.
 */
#include "KeyedUnarchiver.h"

#include "ArchiveClassNames.h"
#include "CalendarDate.h"
#include "Exception.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

namespace qv {

namespace {
// Archived dates count seconds from the start of 2001 in UTC, Qt counts from 1970; an archived 0
// is therefore 978307200 seconds in Qt's terms.
constexpr double secondsFrom1970To2001 = 978307200.0;

QString stringOf(plist_t node)
{
    return stringValue(node);
}

// The kinds of node that may stand inline in a scope; the callers treat other kinds as references.
bool isScalar(plist_type t)
{
    return t == PLIST_UINT || t == PLIST_REAL || t == PLIST_BOOLEAN;
}

// Widening to double loses low bits of integers beyond 2^53, which decodeInt avoids by reading
// inline integer nodes itself.
double scalarValue(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        if (isUnsignedAboveSignedRange(node)) return static_cast<double>(v);
        // The library hands out the raw 64 bits, so the signed cast brings negative numbers back:
        // all bits set reads as -1 unless the node is marked as above the signed range.
        return static_cast<double>(static_cast<int64_t>(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b ? 1.0 : 0.0;
    }
    default: return 0.0;
    }
}

// Integers come back signed, but those above the signed range as the unsigned values they are.
QVariant scalarVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        if (isUnsignedAboveSignedRange(node)) return QVariant::fromValue(static_cast<quint64>(v));
        return QVariant::fromValue(static_cast<qint64>(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return QVariant(d);
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    default: return {};
    }
}
}  // namespace

// ---- ArchiveDecoder ----

plist_t ArchiveDecoder::item(const QString& key) const
{
    // The node still belongs to the tree and must not be freed. The temporary UTF-8 bytes live
    // until the call returns, which is long enough for the lookup.
    return plist_dict_get_item(dict_, key.toUtf8().constData());
}

bool ArchiveDecoder::containsValueForKey(const QString& key) const
{
    return item(key) != nullptr;
}

void ArchiveDecoder::wrongType(const QString& key) const
{
    // The constructor gives the top-level scope an empty class name, so the message needs words in
    // its place.
    owner_->fail(QStringLiteral("The value for the key \"%1\" of a %2 has the wrong type.")
                     .arg(key, className_.isEmpty() ? QStringLiteral("top level") : className_));
}

// A missing key and a reference to index 0 both read as 0.0, while a node that is neither a scalar
// nor a reference raises in decodeReference.
double ArchiveDecoder::scalar(const QString& key)
{
    plist_t n = item(key);
    if (!n) return 0.0;
    if (isScalar(plist_get_node_type(n))) return scalarValue(n);
    const QVariant v = owner_->decodeReference(n);
    if (!v.isValid()) return 0.0;
    // The exact stored type is compared because QVariant would convert on request: a referenced
    // text "12" must raise here, not read as 12.
    switch (v.metaType().id()) {
    case QMetaType::LongLong: return static_cast<double>(v.toLongLong());
    case QMetaType::ULongLong: return static_cast<double>(v.toULongLong());
    case QMetaType::Double: return v.toDouble();
    case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
    default: wrongType(key);
    }
}

qint64 ArchiveDecoder::decodeInt(const QString& key)
{
    plist_t n = item(key);
    // An inline integer is taken bit for bit; everything else goes through double.
    if (n && plist_get_node_type(n) == PLIST_UINT) {
        uint64_t v = 0;
        plist_get_uint_val(n, &v);
        // Values above the signed range saturate instead of wrapping round to negative numbers.
        if (isUnsignedAboveSignedRange(n)) return std::numeric_limits<qint64>::max();
        return static_cast<qint64>(v);
    }
    const double d = scalar(key);
    // NaN would pass through the clamp unchanged, and casting it to an integer is undefined.
    if (!std::isfinite(d)) return 0;
    // The bounds lie just inside the signed 64-bit range, since casting a double outside it is
    // undefined. Fractions are cut towards zero: 2.9 gives 2, and 1e30 gives 9200000000000000000.
    return static_cast<qint64>(std::clamp(d, -9.2e18, 9.2e18));
}

float ArchiveDecoder::decodeFloat(const QString& key)
{
    return static_cast<float>(scalar(key));
}

double ArchiveDecoder::decodeDouble(const QString& key)
{
    return scalar(key);
}

bool ArchiveDecoder::decodeBool(const QString& key)
{
    // Any number other than zero counts as true, 0.5 included.
    return scalar(key) != 0.0;
}

// Only data stored inline is accepted: a missing key gives an empty array, but a reference raises,
// unlike in the scalar and object reads.
QByteArray ArchiveDecoder::decodeBytes(const QString& key)
{
    plist_t n = item(key);
    if (!n) return {};
    if (plist_get_node_type(n) != PLIST_DATA) wrongType(key);
    uint64_t length = 0;
    const char* p = plist_get_data_ptr(n, &length);
    // This constructor copies the bytes, so the result does not depend on the tree.
    return QByteArray(p, static_cast<qsizetype>(length));
}

QVariant ArchiveDecoder::decodeObject(const QString& key)
{
    plist_t n = item(key);
    if (!n) return {};
    if (isScalar(plist_get_node_type(n))) return scalarVariant(n);
    // An inline string is not a reference and raises here; text has to come from the object table.
    return owner_->decodeReference(n);
}

std::optional<QString> ArchiveDecoder::decodeString(const QString& key)
{
    const QVariant v = decodeObject(key);
    if (!v.isValid()) return std::nullopt;
    // The type must match exactly, so a number is refused and not turned into text. The list, map
    // and date reads below follow the same pattern.
    if (v.metaType().id() != QMetaType::QString) wrongType(key);
    return v.toString();
}

std::optional<QVariantList> ArchiveDecoder::decodeList(const QString& key)
{
    const QVariant v = decodeObject(key);
    if (!v.isValid()) return std::nullopt;
    if (v.metaType().id() != QMetaType::QVariantList) wrongType(key);
    return v.toList();
}

std::optional<QVariantMap> ArchiveDecoder::decodeMap(const QString& key)
{
    const QVariant v = decodeObject(key);
    if (!v.isValid()) return std::nullopt;
    if (v.metaType().id() != QMetaType::QVariantMap) wrongType(key);
    return v.toMap();
}

std::optional<QDateTime> ArchiveDecoder::decodeDate(const QString& key)
{
    const QVariant v = decodeObject(key);
    if (!v.isValid()) return std::nullopt;
    if (v.metaType().id() != QMetaType::QDateTime) wrongType(key);
    return v.toDateTime();
}

QString ArchiveDecoder::nextUnkeyedKey()
{
    // The unkeyed reads of a scope share this counter, and it advances even when the key is
    // missing. Reads must therefore repeat the order of the writes: an object, a float and an
    // integer take "$0", "$1" and "$2".
    return QStringLiteral("$%1").arg(unkeyedCount_++);
}

QVariant ArchiveDecoder::decodeUnkeyedObject()
{
    return decodeObject(nextUnkeyedKey());
}

float ArchiveDecoder::decodeUnkeyedFloat()
{
    return decodeFloat(nextUnkeyedKey());
}

qint64 ArchiveDecoder::decodeUnkeyedInt()
{
    return decodeInt(nextUnkeyedKey());
}

// ---- KeyedUnarchiver ----

KeyedUnarchiver::KeyedUnarchiver(const QByteArray& xml, const PlistLimits& limits)
    : tree_(parsePlistXml(xml, limits))
{
    // The tree owns all nodes; objects_ and the scopes only borrow them and are valid as long as
    // tree_ is.
    plist_t root = tree_.get();
    // Each check relies on this leaving by exception, because the lines after it use the node just
    // tested.
    auto refuse = [](const QString& why) { raise(ExceptionName::InvalidDocFormat, why); };
    if (plist_get_node_type(root) != PLIST_DICT) refuse(QStringLiteral("The property list is not a keyed archive."));
    plist_t archiver = plist_dict_get_item(root, "$archiver");
    if (!archiver || plist_get_node_type(archiver) != PLIST_STRING ||
        stringOf(archiver) != u"NSKeyedArchiver")
        refuse(QStringLiteral("The property list is not a keyed archive."));
    plist_t version = plist_dict_get_item(root, "$version");
    if (!version || plist_get_node_type(version) != PLIST_UINT)
        refuse(QStringLiteral("The keyed archive has no version."));
    objects_ = plist_dict_get_item(root, "$objects");
    // An empty table is refused as well, because its first entry is read next.
    if (!objects_ || plist_get_node_type(objects_) != PLIST_ARRAY || plist_array_get_size(objects_) == 0)
        refuse(QStringLiteral("The keyed archive has no object table."));
    objectCount_ = plist_array_get_size(objects_);
    // This entry is what lets decodeObjectAt take index 0 as nil without looking at the table.
    plist_t first = plist_array_get_item(objects_, 0);
    if (plist_get_node_type(first) != PLIST_STRING || stringOf(first) != u"$null")
        refuse(QStringLiteral("The keyed archive's object table does not begin with \"$null\"."));
    plist_t top = plist_dict_get_item(root, "$top");
    if (!top || plist_get_node_type(top) != PLIST_DICT)
        refuse(QStringLiteral("The keyed archive has no top level."));
    // The scope's constructor is private and open to this class as a friend, which
    // std::make_unique is not.
    top_.reset(new ArchiveDecoder(*this, top, QString()));
}

void KeyedUnarchiver::registerClass(const QString& className, Decoder decoder)
{
    // Registering a name again replaces its decoder. The built-in names are matched first in
    // decodeClassed, so a decoder under one of them is not called.
    decoders_.insert(className, std::move(decoder));
}

QVariant KeyedUnarchiver::decodeRootObject()
{
    return top_->decodeObject(QStringLiteral("root"));
}

void KeyedUnarchiver::fail(const QString& reason) const
{
    raise(ExceptionName::InvalidUnarchiveOperation, reason);
}

// Recognises both forms of a reference and gives its index without a range check, which is left to
// the callers. A dictionary that holds "CF$UID" beside other keys is not a reference.
std::optional<uint64_t> KeyedUnarchiver::uidOf(plist_t node) const
{
    if (!node) return std::nullopt;
    const plist_type t = plist_get_node_type(node);
    if (t == PLIST_UID) {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return v;
    }
    // The XML reader gives references back as dictionaries with the single key "CF$UID".
    if (t == PLIST_DICT && plist_dict_get_size(node) == 1) {
        plist_t n = plist_dict_get_item(node, "CF$UID");
        if (n && plist_get_node_type(n) == PLIST_UINT) {
            uint64_t v = 0;
            plist_get_uint_val(n, &v);
            return v;
        }
    }
    return std::nullopt;
}

QVariant KeyedUnarchiver::decodeReference(plist_t valueNode)
{
    const std::optional<uint64_t> uid = uidOf(valueNode);
    if (!uid) fail(QStringLiteral("An object reference was expected in the archive."));
    return decodeObjectAt(*uid);
}

QString KeyedUnarchiver::classNameOf(plist_t dict, QStringList* chain) const
{
    const std::optional<uint64_t> classUid = uidOf(plist_dict_get_item(dict, "$class"));
    // Index 0 is the "$null" entry and cannot be a class record. The upper bound also keeps the
    // cast to 32 bits below from losing anything.
    if (!classUid || *classUid == 0 || *classUid >= objectCount_)
        fail(QStringLiteral("An archived object has no valid class reference."));
    plist_t entry = plist_array_get_item(objects_, static_cast<uint32_t>(*classUid));
    // An entry that is not a dictionary leaves the name null, so the next check covers both cases.
    plist_t name = plist_get_node_type(entry) == PLIST_DICT ? plist_dict_get_item(entry, "$classname") : nullptr;
    if (!name || plist_get_node_type(name) != PLIST_STRING)
        fail(QStringLiteral("An archived class record has no class name."));
    // Names are appended in stored order; a missing list or an entry that is not a string is
    // passed over without failing.
    if (chain) {
        plist_t classes = plist_dict_get_item(entry, "$classes");
        if (classes && plist_get_node_type(classes) == PLIST_ARRAY) {
            for (uint32_t i = 0; i < plist_array_get_size(classes); ++i) {
                plist_t c = plist_array_get_item(classes, i);
                if (plist_get_node_type(c) == PLIST_STRING) chain->append(stringOf(c));
            }
        }
    }
    return stringOf(name);
}

QVariant KeyedUnarchiver::decodeObjectAt(uint64_t index)
{
    if (index == 0) return {};
    if (index >= objectCount_)
        fail(QStringLiteral("An object reference (%1) lies past the archive's object table.").arg(index));
    // Looking in the cache before the cycle check lets many objects share a finished one, however
    // deep the reader stands.
    if (auto it = decoded_.find(index); it != decoded_.end()) return it.value();
    // An index in progress is an ancestor of the current object: an array at index 3 with an
    // element referring to 3 comes back here before it has a value to give.
    if (inProgress_.contains(index)) fail(QStringLiteral("The archive's objects refer to each other in a cycle."));
    // The count limits the native recursion. With 200 class-tagged objects open, any further
    // object not yet cached is refused, even a plain string.
    if (depth_ >= maximumObjectDepth) fail(QStringLiteral("The archive's objects are nested too deeply."));

    plist_t node = plist_array_get_item(objects_, static_cast<uint32_t>(index));
    QVariant result;
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: result = stringOf(node); break;
    case PLIST_UINT:
    case PLIST_REAL:
    case PLIST_BOOLEAN: result = scalarVariant(node); break;
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        result = QByteArray(p, static_cast<qsizetype>(length));
        break;
    }
    case PLIST_DICT: {
        // The mark must be set before decoding, as the nested reads test it.
        inProgress_.insert(index);
        ++depth_;
        try {
            result = decodeClassed(node, index);
        } catch (...) {
            // Both marks are undone before the exception travels on. Otherwise a later read of
            // this index would report a cycle that is not there, and the depth would stay too
            // high.
            --depth_;
            inProgress_.remove(index);
            throw;
        }
        --depth_;
        inProgress_.remove(index);
        break;
    }
    // Arrays end up here too, because a list in the table has to be wrapped in a class-tagged
    // dictionary.
    default: fail(QStringLiteral("The archive holds an object of an unknown kind."));
    }
    // Only a finished value is cached, so an object that failed is decoded again when next asked
    // for.
    decoded_.insert(index, result);
    return result;
}

// The class name picks the branch: built-in classes first, then the registered decoders.
QVariant KeyedUnarchiver::decodeClassed(plist_t dict, uint64_t)
{
    QStringList chain;
    const QString name = classNameOf(dict, &chain);
    // The scope lives only for this call, so a decoder must not keep the reference it is given.
    ArchiveDecoder scope(*this, dict, name);

    // Gathers the nodes without following them; an empty array is valid, a missing one raises.
    auto referenceArray = [&](const char* key) -> std::vector<plist_t> {
        plist_t array = plist_dict_get_item(dict, key);
        if (!array || plist_get_node_type(array) != PLIST_ARRAY)
            fail(QStringLiteral("A %1 in the archive has no \"%2\" array.").arg(name, QString::fromLatin1(key)));
        std::vector<plist_t> items;
        const uint32_t n = plist_array_get_size(array);
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i) items.push_back(plist_array_get_item(array, i));
        return items;
    };

    if (name == ArchiveClass::array() || name == ArchiveClass::mutableArray() ||
        name == QLatin1String("NSSet") || name == QLatin1String("NSMutableSet")) {
        // Sets become lists as well, in stored order and with duplicates kept.
        QVariantList list;
        for (plist_t item : referenceArray("NS.objects")) list.append(decodeReference(item));
        return list;
    }
    if (name == ArchiveClass::dictionary() || name == ArchiveClass::mutableDictionary()) {
        const std::vector<plist_t> keys = referenceArray("NS.keys");
        const std::vector<plist_t> values = referenceArray("NS.objects");
        // Keys and values are paired by position, and the loop indexes the values by the number of
        // keys.
        if (keys.size() != values.size()) fail(QStringLiteral("A dictionary in the archive has unpaired keys."));
        QVariantMap map;
        for (size_t i = 0; i < keys.size(); ++i) {
            const QVariant key = decodeReference(keys[i]);
            // A nil key has no type and is refused here as well.
            if (key.metaType().id() != QMetaType::QString)
                fail(QStringLiteral("A dictionary in the archive has a key that is not a string."));
            // When a key occurs twice the later pair wins, and the map sorts by key, so the stored
            // order is not kept.
            map.insert(key.toString(), decodeReference(values[i]));
        }
        return map;
    }
    if (name == ArchiveClass::string() || name == ArchiveClass::mutableString()) {
        // The platform writes a mutable string's text inline; a reference is read as well.
        plist_t text = plist_dict_get_item(dict, "NS.string");
        // Inline text has to be handled first, because decodeString would take the node for a
        // reference and raise.
        if (text && plist_get_node_type(text) == PLIST_STRING) return stringOf(text);
        const std::optional<QString> s = scope.decodeString(QStringLiteral("NS.string"));
        return s.value_or(QString());
    }
    if (name == ArchiveClass::data() || name == ArchiveClass::mutableData()) {
        plist_t n = plist_dict_get_item(dict, "NS.data");
        if (n && plist_get_node_type(n) == PLIST_DATA) return scope.decodeBytes(QStringLiteral("NS.data"));
        // Data that is not inline must be a reference; nil or a missing key ends as an empty byte
        // array.
        const QVariant v = scope.decodeObject(QStringLiteral("NS.data"));
        if (v.isValid() && v.metaType().id() != QMetaType::QByteArray) scope.wrongType(QStringLiteral("NS.data"));
        return v.toByteArray();
    }
    if (name == ArchiveClass::null()) return nullMarker();
    if (name == ArchiveClass::date() || name == ArchiveClass::calendarDate()) {
        const double seconds = scope.decodeDouble(QStringLiteral("NS.time"));
        // The limit keeps the milliseconds near 1e15, well inside 64 bits, so the rounding below
        // cannot overflow. NaN needs its own test because it compares false with any limit.
        if (!std::isfinite(seconds) || std::abs(seconds) > 1e12)
            fail(QStringLiteral("A date in the archive is out of range."));
        // This zone stays when the archive names none.
        QTimeZone zone = defaultTimeZone();
        const QVariant zoneValue = scope.decodeObject(QStringLiteral("NS.timezone"));
        if (zoneValue.isValid()) {
            if (zoneValue.metaType() != QMetaType::fromType<QTimeZone>())
                scope.wrongType(QStringLiteral("NS.timezone"));
            zone = zoneValue.value<QTimeZone>();
        }
        // An archived 0.5 becomes 978307200500 ms. The zone only sets how the date is presented,
        // not the instant it stands for.
        const qint64 ms = static_cast<qint64>(std::llround((seconds + secondsFrom1970To2001) * 1000.0));
        return QDateTime::fromMSecsSinceEpoch(ms, zone);
    }
    if (name == ArchiveClass::timeZone() || name == QLatin1String("NSLocalTimeZone")) {
        const QString zoneName = scope.decodeText(QStringLiteral("NS.name"));
        QTimeZone zone;
        // The forms are tried in order: the two UTC names, a fixed offset, then a zone identifier
        // known to Qt.
        if (zoneName == u"GMT" || zoneName == u"UTC") zone = QTimeZone::utc();
        else if (const std::optional<int> offset = fixedOffsetOfZoneName(zoneName)) zone = QTimeZone(*offset);
        else if (!zoneName.isEmpty() && QTimeZone::isTimeZoneIdAvailable(zoneName.toUtf8()))
            zone = QTimeZone(zoneName.toUtf8());
        // An empty or unknown name falls back to the default zone instead of failing the whole
        // archive.
        if (!zone.isValid()) zone = defaultTimeZone();
        return QVariant::fromValue(zone);
    }
    // The lookup is by exact name, and a class without a decoder raises.
    if (auto it = decoders_.find(name); it != decoders_.end()) return it.value()(scope);
    fail(QStringLiteral("The archive holds an object of the unknown class \"%1\".").arg(name));
}

}  // namespace qv
