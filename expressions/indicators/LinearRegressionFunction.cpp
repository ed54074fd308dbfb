/*
 * Provides the parameter slots shared by the linear regression kinds, whose classes add a
 * description and a TA-Lib name.
 */
#include "LinearRegressionFunction.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LinearRegressionFunction);

const ParameterDescriptions& LinearRegressionFunction::parameterDescriptions()
{
    // Built once on the first call; the returned reference outlives it.
    static const ParameterDescriptions slots =
        subjectPeriodSlots(QStringLiteral("Expression for which the linear regression is calculated."), 2,
                           QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
