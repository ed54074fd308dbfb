/*
 * Supplies the catalogue text and the argument slots of Williams' %R.
 */
#include "WilliamsRFunction.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(WilliamsRFunction);

// With a highest high of 20, a lowest low of 10 and a close of 17 the result is -100 * (20 - 17) /
// (20 - 10) = -30.
DescriptionRecord WilliamsRFunction::userDescriptionDictionary()
{
    return {QStringLiteral("Williams' %R"),
            {QStringLiteral("WilliamsR"), QStringLiteral("WillR")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Williams' %R momentum indicator."),
            QStringLiteral("Williams' %R tells where the close lies within the range of the highest high and the "
                           "lowest low of the range of days, from 0 at the highest high to -100 at the lowest low.")};
}

// The period is slot 0, where the header's option source expects it, and the day index follows.
const ParameterDescriptions& WilliamsRFunction::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        periodSlots(2, QStringLiteral("Day index for which the function is generated."));
    return slots;
}

}  // namespace qv::expr
