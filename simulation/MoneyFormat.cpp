/*
 * Formats amounts through one shared money pattern, which is parsed on the first call and then
 * reused.
 */
#include "MoneyFormat.h"

#include "NumberPattern.h"

namespace qv::sim {

const QString& moneyPattern()
{
    static const QString pattern = QStringLiteral("#,###.00;0.00;-#,###.00");
    return pattern;
}

QString formatMoney(double value)
{
    static const NumberPattern pattern(moneyPattern());
    return pattern.format(value);
}

}  // namespace qv::sim
