#pragma once

#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>

namespace qv {

// The text without the white-space and line-end characters at its end.
QString stringByRemovingTrailingWhitespaceAndNewlinesFromString(QStringView text);

// The base text when the collection does not hold it, else the first of "base 0", "base 1", ...
// that it does not hold. At most 100,000 candidates are tried (the base text and the counters 0
// to 99998); when all are taken the internal-inconsistency exception "Too many existing names"
// is raised.
QString uniqueStringForExistingStrings(const QString& base,
                                       const std::function<bool(const QString&)>& contains);
QString uniqueStringForExistingStrings(const QString& base, const QSet<QString>& existing);

// initiator + every element but the last followed by separator + the last element + terminator.
// Texts are used unchanged, other values by their string form. An empty list raises
// "NSRangeException".
QString concatenatedStringForArray(const QVariantList& elements, const QString& separator,
                                   const QString& initiator, const QString& terminator);

}  // namespace qv
