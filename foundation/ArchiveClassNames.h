/*
 * Gathers the class names and keys that keyed archives use for built-in objects, so that code
 * handling archives can share one spelling. The texts are part of the archive format: a changed
 * character would no longer match existing archives.
 */
#pragma once

#include <QString>

namespace qv {

// Class names and keys of the platform's built-in archived classes.
namespace ArchiveClass {
inline QString object() { return QStringLiteral("NSObject"); }
inline QString array() { return QStringLiteral("NSArray"); }
// Mutable classes have names of their own, as an archive records the class of the object written.
inline QString mutableArray() { return QStringLiteral("NSMutableArray"); }
inline QString dictionary() { return QStringLiteral("NSDictionary"); }
inline QString mutableDictionary() { return QStringLiteral("NSMutableDictionary"); }
inline QString string() { return QStringLiteral("NSString"); }
inline QString mutableString() { return QStringLiteral("NSMutableString"); }
inline QString null() { return QStringLiteral("NSNull"); }
inline QString date() { return QStringLiteral("NSDate"); }
inline QString calendarDate() { return QStringLiteral("NSCalendarDate"); }
inline QString timeZone() { return QStringLiteral("NSTimeZone"); }
inline QString data() { return QStringLiteral("NSData"); }
inline QString mutableData() { return QStringLiteral("NSMutableData"); }
inline QString number() { return QStringLiteral("NSNumber"); }
}  // namespace ArchiveClass

namespace ArchiveKeys {
inline QString classKey() { return QStringLiteral("$class"); }
inline QString objects() { return QStringLiteral("NS.objects"); }
// In a dictionary the keys pair by position with the values under NS.objects.
inline QString keys() { return QStringLiteral("NS.keys"); }
}  // namespace ArchiveKeys

}  // namespace qv
