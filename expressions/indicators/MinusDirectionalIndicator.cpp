/*
 * Defines the downward indicator kind and its description; the header selects TA-Lib's MINUS_DI.
 */
#include "MinusDirectionalIndicator.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MinusDirectionalIndicator);

DescriptionRecord MinusDirectionalIndicator::userDescriptionDictionary()
{
    // A smoothed downward movement of 2 over a smoothed true range of 8 gives 100 * 2 / 8 = 25.
    // The minus in -DI marks the direction, not a negative value.
    return {QStringLiteral("Downward Directional Indicator"),
            {QStringLiteral("MinusDirectionalIndicator"), QStringLiteral("MinusDI")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Downward Directional Indicator (-DI)."),
            QStringLiteral("The downward directional indicator is the smoothed downward directional movement divided "
                           "by the smoothed true range, in percent: how much of the recent price range was made by "
                           "falling lows.")};
}

}  // namespace qv::expr
