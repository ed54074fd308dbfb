#include "MoneyFormat.h"

#include <cmath>

namespace qv::sim {

QString formatMoney(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (value == 0.0) return QStringLiteral("0.00");
    const bool negative = value < 0;
    const QString fixed = QString::number(std::fabs(value), 'f', 2);  // C locale, rounded
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = fixed.left(point);
    const QString fraction = fixed.mid(point);
    QString grouped;
    if (whole != u"0") {
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0) grouped += u',';
            grouped += whole[i];
        }
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + fraction;
}

}  // namespace qv::sim
