/*
 * Parses a number pattern once into parts and formats values with them. The constructor fills the
 * positive, zero and negative parts; format() picks one by the value's sign and passes it the
 * magnitude, so a minus sign comes either from the part's own text or from format() itself.
 */
#include "NumberPattern.h"

#include <QStringList>
#include <cmath>

namespace qv::sim {

namespace {
bool isNumberCharacter(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}
}  // namespace

NumberPattern::NumberPattern(const QString& pattern) : pattern_(pattern)
{
    const QStringList parts = pattern.split(u';');
    positive_ = parsePart(parts.value(0));
    // Parts after the third are ignored.
    if (parts.size() >= 3) {
        zero_ = parsePart(parts[1]);
        negative_ = parsePart(parts[2]);
        hasNegativePart_ = true;
    } else {
        zero_ = positive_;
        if (parts.size() == 2) {
            negative_ = parsePart(parts[1]);
            hasNegativePart_ = true;
        }
    }
}

// The first run of number characters is the body; text before it becomes the prefix and everything
// after it the suffix. "-#,###.00" gives prefix "-", grouping, no required integer digits and
// exactly two decimals.
NumberPattern::Part NumberPattern::parsePart(QString text)
{
    Part part;
    const QString red = QStringLiteral("[Red]");
    if (text.contains(red)) {
        part.red = true;
        text.remove(red);
    }
    qsizetype start = 0;
    while (start < text.size() && !isNumberCharacter(text[start])) ++start;
    qsizetype end = start;
    while (end < text.size() && isNumberCharacter(text[end])) ++end;
    part.prefix = text.left(start);
    part.suffix = text.mid(end);
    const QString body = text.mid(start, end - start);
    const qsizetype point = body.indexOf(u'.');
    const QString whole = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point + 1);
    part.minimumIntegerDigits = static_cast<int>(whole.count(u'0'));
    part.grouping = whole.contains(u',');
    part.minimumFractionDigits = static_cast<int>(fraction.count(u'0'));
    part.maximumFractionDigits = static_cast<int>(fraction.count(u'0') + fraction.count(u'#'));
    return part;
}

// The unrounded value decides, so 0.001 takes the positive part even if it rounds to zero.
// Negative zero equals 0 and takes the zero part.
const NumberPattern::Part& NumberPattern::partFor(double value) const
{
    if (value > 0) return positive_;
    if (value == 0) return zero_;
    return hasNegativePart_ ? negative_ : positive_;
}

QString NumberPattern::formatMagnitude(const Part& part, double magnitude)
{
    const QString fixed = QString::number(magnitude, 'f', part.maximumFractionDigits);  // C locale, rounded
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = point < 0 ? fixed : fixed.left(point);
    // Optional trailing zeros go first, then leading zeros beyond the required digits: under
    // "#,###.00", 0.5 starts as "0.50" and ends as ".50".
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    while (fraction.size() > part.minimumFractionDigits && fraction.endsWith(u'0')) fraction.chop(1);
    // Digits before the point appear only where the number has some or the pattern asks for them.
    while (!whole.isEmpty() && whole.front() == u'0' && whole.size() > part.minimumIntegerDigits) whole.remove(0, 1);
    while (whole.size() < part.minimumIntegerDigits) whole.prepend(u'0');
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one with 6
        // left and one with 3 left.
        if (part.grouping && i > 0 && (whole.size() - i) % 3 == 0) grouped += u',';
        grouped += whole[i];
    }
    if (!fraction.isEmpty()) grouped += u'.' + fraction;
    return part.prefix + grouped + part.suffix;
}

QString NumberPattern::format(double value) const
{
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    const Part& part = partFor(value);
    const QString text = formatMagnitude(part, std::fabs(value));
    // A negative part brings its own sign, so adding one here would double it.
    return value < 0 && !hasNegativePart_ ? u'-' + text : text;
}

bool NumberPattern::isRed(double value) const
{
    return !std::isnan(value) && partFor(value).red;
}

}  // namespace qv::sim
