/*
 * Defines the downward movement kind and its description; the header selects TA-Lib's MINUS_DM.
 */
#include "MinusDirectionalMovement.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MinusDirectionalMovement);

DescriptionRecord MinusDirectionalMovement::userDescriptionDictionary()
{
    // If the low falls by 2 while the high rises by 1, the day counts 2; had the high risen by 3,
    // it would count 0.
    return {QStringLiteral("Downward Directional Movement (-DM)"),
            {QStringLiteral("MinusDirectionalMovement"), QStringLiteral("MinusDM")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Downward Directional Movement (-DM)."),
            QStringLiteral("The downward directional movement is the fall of the day's low under the previous low, "
                           "counted only when it exceeds the rise of the high, smoothed over the range of days.")};
}

}  // namespace qv::expr
