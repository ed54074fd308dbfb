#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace qv::app {

// The application's property-list resources (configurations, chart attributes) as Qt values:
// dictionaries become QVariantMap, arrays QVariantList, and strings, integers, reals, booleans,
// dates and data their Qt types.

// Raises "InvalidDocFormat" for text that is no property list.
QVariant propertyListFromXml(const QByteArray& xml);

// The dictionary held by a resource (":/Name.plist") or a file; an empty dictionary, with a log
// line, when it is missing, unreadable or holds no dictionary.
QVariantMap dictionaryFromPropertyListResource(const QString& path);

}  // namespace qv::app
