/*
 * Gives the indicators that combine one day's prices a common parameter list, built on the first
 * call and shared afterwards.
 */
#include "PriceTransformFunction.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(PriceTransformFunction);

const ParameterDescriptions& PriceTransformFunction::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        dayIndexSlots(QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
