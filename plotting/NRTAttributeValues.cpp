/*
 * Converts between QVariant and the plain types that attributes and clusters use. The readers test
 * the type actually stored, not what QVariant could convert, so the text "12" is not taken for a
 * number. NRTIsNumber is the one test of what counts as a number, and the numeric readers all go
 * through it. A value of the wrong type gives an empty result or NaN, not an error.
 */
#include "NRTAttributeValues.h"

#include <cmath>
#include <limits>

namespace qv::plotting {

QVariantList NRTMakeTwoNumbers(double first, double second)
{
    return {first, second};
}

std::optional<std::pair<double, double>> NRTTwoNumbers(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList list = value.toList();
    // One wrong entry rejects the whole pair, whereas NRTNumberList keeps its list and puts NaN in
    // that place. A stored NaN is still a double and passes.
    if (list.size() != 2 || !NRTIsNumber(list[0]) || !NRTIsNumber(list[1])) return std::nullopt;
    return std::pair{NRTNumericValue(list[0]), NRTNumericValue(list[1])};
}

QVariantList NRTMakeNumberList(const QList<double>& numbers)
{
    QVariantList list;
    list.reserve(numbers.size());
    for (double number : numbers) list.append(number);
    return list;
}

QList<double> NRTNumberList(const QVariant& value)
{
    QList<double> numbers;
    if (value.typeId() != QMetaType::QVariantList) return numbers;
    const QVariantList list = value.toList();
    numbers.reserve(list.size());
    // Each entry yields exactly one number, so indexes still match those of a parallel list such
    // as tick labels.
    for (const QVariant& entry : list) numbers.append(NRTNumericValue(entry));
    return numbers;
}

QList<QString> NRTStringList(const QVariant& value)
{
    QList<QString> texts;
    if (value.typeId() == QMetaType::QStringList) return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList) return texts;
    const QVariantList list = value.toList();
    texts.reserve(list.size());
    for (const QVariant& entry : list)
        texts.append(entry.typeId() == QMetaType::QString ? entry.toString() : QString());
    return texts;
}

bool NRTIsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    // Booleans count as numbers: true reads as 1 and false as 0.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double NRTNumericValue(const QVariant& value)
{
    if (!NRTIsNumber(value)) return std::numeric_limits<double>::quiet_NaN();
    return value.toDouble();
}

std::optional<QColor> NRTColorValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QColor) return std::nullopt;
    const QColor color = value.value<QColor>();
    // A variant can hold a default-constructed QColor, which has the right type but is no colour.
    if (!color.isValid()) return std::nullopt;
    return color;
}

}  // namespace qv::plotting
