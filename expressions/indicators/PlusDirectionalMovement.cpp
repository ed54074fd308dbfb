/*
 * Supplies the texts of the upward directional movement and defines its kind. The movement is not
 * divided by the true range, unlike PlusDirectionalIndicator; parameters and evaluation come from
 * DirectionalMovementFunction.
 */
#include "PlusDirectionalMovement.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(PlusDirectionalMovement);

DescriptionRecord PlusDirectionalMovement::userDescriptionDictionary()
{
    return {QStringLiteral("Upward Directional Movement (+DM)"),
            {QStringLiteral("PlusDirectionalMovement"), QStringLiteral("PlusDM")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Upward Directional Movement (+DM)."),
            QStringLiteral("The upward directional movement is the rise of the day's high over the previous high, "
                           "counted only when it exceeds the fall of the low, smoothed over the range of days.")};
}

}  // namespace qv::expr
