/*
 * Provides the slots shared by the directional-movement indicators: a range of at least 2 days,
 * which optionSources passes on, and the day index.
 */
#include "DirectionalMovementFunction.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(DirectionalMovementFunction);

const ParameterDescriptions& DirectionalMovementFunction::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        periodSlots(2, QStringLiteral("Day index for which the function is generated."));
    return slots;
}

}  // namespace qv::expr
