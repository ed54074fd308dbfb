/*
 * Turns result values into display text and, for some of them, a text colour. The constructor
 * fixes the format from the kind and builds a number pattern for number kinds; both value methods
 * then go by whether that pattern exists. resultText sits on top and also serves callers that have
 * no formatter.
 */
#include "ResultFormatter.h"

#include "CalendarFormat.h"
#include "MoneyFormat.h"
#include "foundation/Archivable.h"

#include <QDateTime>

namespace qv::sim {

ResultFormatter::ResultFormatter(Kind kind) : kind_(kind)
{
    switch (kind) {
    case Kind::Money:
        format_ = moneyPattern();
        minimum_ = 0;
        break;
    case Kind::Integer: format_ = QStringLiteral("#,##0"); break;
    case Kind::Volume:
        format_ = QStringLiteral("#,###;0;0");
        minimum_ = 0;
        break;
    case Kind::ShareChange:
        format_ = QStringLiteral("#,###;[Red]-#,###");
        positiveGreen_ = true;
        break;
    case Kind::ExtremePercentage:
        format_ = QStringLiteral("##.0%;0.0%;0.0%");
        minimum_ = 0;
        maximum_ = 100;
        break;
    case Kind::ChangePercentage:
        format_ = QStringLiteral("#0.0%;0.0%;[Red]-#0.0%");
        minimum_ = 0;
        maximum_ = 100;
        positiveGreen_ = true;
        break;
    case Kind::PerformancePercentage:
        format_ = QStringLiteral("#0.0%;0.0%;[Red]-#0.0%");
        minimum_ = 0;
        maximum_ = 100;
        break;
    case Kind::Date: format_ = QStringLiteral("%m/%d/%y"); break;
    }
    // The calendar format is not a number pattern, so the date kind leaves pattern_ empty, and
    // that is what sends its values to formatCalendarDate later.
    if (kind != Kind::Date) pattern_.emplace(format_);
}

bool isNumberValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt: return true;
    default: return false;
    }
}

QString ResultFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!value.isValid() || isNullMarker(value)) return QString();
    if (value.typeId() == QMetaType::QString) return value.toString();
    // The pattern takes the four types of isNumberValue alone, so a bool or a 64-bit integer shows
    // empty here.
    if (pattern_) return isNumberValue(value) ? pattern_->format(value.toDouble()) : QString();
    return value.typeId() == QMetaType::QDateTime ? formatCalendarDate(format_, value.toDateTime()) : QString();
}

std::optional<TextColor> ResultFormatter::textColorForObjectValue(const QVariant& value) const
{
    if (!pattern_ || !isNumberValue(value)) return std::nullopt;
    const double number = value.toDouble();
    // Red from the pattern wins; green is left for positive numbers that it does not colour, and
    // zero gets neither green nor a fallback colour.
    if (pattern_->isRed(number)) return red();
    if (positiveGreen_ && number > 0) return green();
    return std::nullopt;
}

QString resultText(const QVariant& value, const ResultFormatter* formatter)
{
    if (formatter) return formatter->stringForObjectValue(value);
    if (!value.isValid() || isNullMarker(value)) return QString();
    return value.toString();
}

}  // namespace qv::sim
