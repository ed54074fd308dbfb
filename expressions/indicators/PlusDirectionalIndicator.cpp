/*
 * Supplies the texts of the upward directional indicator and defines its kind. No parameters are
 * declared here; they and the evaluation come from DirectionalMovementFunction, so a change there
 * reaches this node as well.
 */
#include "PlusDirectionalIndicator.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(PlusDirectionalIndicator);

DescriptionRecord PlusDirectionalIndicator::userDescriptionDictionary()
{
    return {QStringLiteral("Upward Directional Indicator"),
            {QStringLiteral("PlusDirectionalIndicator"), QStringLiteral("PlusDI")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Upward Directional Indicator (+DI)."),
            QStringLiteral("The upward directional indicator is the smoothed upward directional movement divided by "
                           "the smoothed true range, in percent: how much of the recent price range was made by "
                           "rising highs.")};
}

}  // namespace qv::expr
