/*
 * Describes the moving-average node's three argument slots, in the order subject, period of at
 * least 2 days, day index, in a table built on first use.
 */
#include "TALibMovingAverage.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TALibMovingAverage);

const ParameterDescriptions& TALibMovingAverage::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        subjectPeriodSlots(QStringLiteral("Expression for which the moving average will be generated."), 2,
                           QStringLiteral("Day index for which the moving average is generated."));
    return slots;
}

}  // namespace qv::expr
