/*
 * Provides the slots shared by the cycle indicators: the subject comes first, where subjectSlots
 * looks for it, and no period is asked for.
 */
#include "CycleIndicator.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(CycleIndicator);

const ParameterDescriptions& CycleIndicator::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        subjectAndDayIndexSlots(QStringLiteral("Expression for which the indicator is calculated."),
                                QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
