/*
 * Turns property-list XML into Qt values by walking the parsed tree recursively, one QVariant for
 * each node. The dictionary reader passes a file's bytes through the same conversion and turns a
 * failure to open or parse, or a root that is no dictionary, into a log line and an empty map. The
 * tree owns its nodes; strings and data copied out of it belong to this code and are freed here.
 */
#include "PropertyListResource.h"

#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/PlistXml.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <cstdlib>

namespace qv::app {

namespace {

// Takes over a string allocated by libplist: copies it into a QString, then frees it. Null gives
// an empty string.
QString takeString(char* text)
{
    QString result = QString::fromUtf8(text ? text : "");
    std::free(text);
    return result;
}

QVariant variantOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant::fromValue(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return takeString(text);
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray data(bytes ? bytes : "", qsizetype(length));
        std::free(bytes);
        return data;
    }
    case PLIST_DATE: {
        int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Property-list dates count from 2001-01-01 UTC.
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        // The seconds are widened before the multiplication, which would overflow 32 bits after
        // about 24 days. 86400 seconds and 500000 microseconds add 86400500 ms: 2001-01-02
        // 00:00:00.500 UTC.
        return reference.addMSecs(qint64(seconds) * 1000 + microseconds / 1000);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) list.append(variantOf(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            // libplist marks the end with a null value. The key is a copy to free on each pass;
            // the value stays the tree's.
            plist_dict_next_item(node, iter, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            const QString name = takeString(key);
            map.insert(name, variantOf(value));
        }
        std::free(iter);
        return map;
    }
    // Other node types give an invalid QVariant, which still keeps its place in a list.
    default:
        return {};
    }
}

}  // namespace

QVariant propertyListFromXml(const QByteArray& xml)
{
    const PlistTree tree = parsePlistXml(xml);
    return variantOf(tree.get());
}

QVariantMap dictionaryFromPropertyListResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::write(QStringLiteral("The resource %1 could not be opened.").arg(path));
        return {};
    }
    try {
        const QVariant list = propertyListFromXml(file.readAll());
        if (list.typeId() == QMetaType::QVariantMap) return list.toMap();
        Log::write(QStringLiteral("The resource %1 holds no dictionary.").arg(path));
    } catch (const Exception& failure) {
        Log::write(QStringLiteral("The resource %1 could not be read: %2").arg(path, failure.reason()));
    }
    return {};
}

}  // namespace qv::app
