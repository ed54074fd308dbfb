/*
 * Trims the end of a text, finds a name that is not taken yet, and joins a list of values into one
 * text. Both forms of the name search share one loop; the set form only wraps its set in a lambda,
 * held by reference for the length of the call.
 */
#include "StringExtensions.h"

#include "CharacterSet.h"
#include "Exception.h"

#include <QMetaType>

namespace qv {

QString stringByRemovingTrailingWhitespaceAndNewlinesFromString(QStringView text)
{
    static const CharacterSet white = CharacterSet::whitespaceAndNewlines();
    qsizetype end = text.size();
    while (end > 0 && white.contains(text[end - 1])) --end;
    return text.left(end).toString();
}

QString uniqueStringForExistingStrings(const QString& base,
                                       const std::function<bool(const QString&)>& contains)
{
    // With "Layer" and "Layer 0" taken the result is "Layer 1"; the lowest free counter wins, so
    // gaps are filled again.
    if (!contains(base)) return base;
    for (int counter = 0; counter <= 99998; ++counter) {
        QString candidate = base + u' ' + QString::number(counter);
        if (!contains(candidate)) return candidate;
    }
    raiseInternalInconsistency(QStringLiteral("Too many existing names"));
}

QString uniqueStringForExistingStrings(const QString& base, const QSet<QString>& existing)
{
    return uniqueStringForExistingStrings(
        base, [&existing](const QString& s) { return existing.contains(s); });
}

namespace {
QString stringValueOf(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString: return v.toString();
    // Handled before the general conversion, which would give "true" or "false".
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Float: return QString::number(v.toFloat(), 'g', 7);
    // Sixteen significant digits keep 0.1 as "0.1"; seventeen would show 0.10000000000000001.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 16);
    default: break;
    }
    // A type without a text form appears as its type name, such as <QVariantMap>.
    if (v.canConvert<QString>()) return v.toString();
    return QStringLiteral("<%1>").arg(QString::fromLatin1(v.typeName()));
}
}  // namespace

QString concatenatedStringForArray(const QVariantList& elements, const QString& separator,
                                   const QString& initiator, const QString& terminator)
{
    if (elements.isEmpty()) {
        raise(ExceptionName::Range,
              QStringLiteral("Cannot join an empty list: index 0 beyond bounds for empty array"));
    }
    QString result = initiator;
    // The last element stays out of the loop so no separator follows it: "a" and true with ", ",
    // "(" and ")" give "(a, 1)".
    for (qsizetype i = 0; i + 1 < elements.size(); ++i) {
        result += stringValueOf(elements[i]);
        result += separator;
    }
    result += stringValueOf(elements.last());
    result += terminator;
    return result;
}

}  // namespace qv
