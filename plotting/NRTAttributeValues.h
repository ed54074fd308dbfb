#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace qv::plotting {

// Reading and writing attribute and cluster values in their plain forms.

// A list of two numbers, as ranges and positions are stored.
QVariantList NRTMakeTwoNumbers(double first, double second);
// The two numbers of such a list; nothing for any other value.
std::optional<std::pair<double, double>> NRTTwoNumbers(const QVariant& value);

// A list of numbers; entries that are not numbers become NaN.
QVariantList NRTMakeNumberList(const QList<double>& numbers);
QList<double> NRTNumberList(const QVariant& value);
// A list of texts; entries that are not texts become empty texts.
QList<QString> NRTStringList(const QVariant& value);

// A value as a number: numbers and booleans as they are; anything else (the null marker, a text,
// a date, nothing) as NaN, which the charts draw as a gap.
double NRTNumericValue(const QVariant& value);
bool NRTIsNumber(const QVariant& value);

// A colour value; nothing when the value holds none.
std::optional<QColor> NRTColorValue(const QVariant& value);

}  // namespace qv::plotting
