/*
 * Supplies the names and help text of the ADXR indicator; its slots and period option are those
 * shared by the directional-movement indicators.
 */
#include "AverageDirectionalMovementIndexRating.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AverageDirectionalMovementIndexRating);

DescriptionRecord AverageDirectionalMovementIndexRating::userDescriptionDictionary()
{
    // An index of 30 on the day and 20 on the earlier day gives (30 + 20) / 2 = 25, so the rating
    // trails a sudden change in the index.
    return {QStringLiteral("Average Directional Movement Index Rating"),
            {QStringLiteral("ADMIR"), QStringLiteral("ADXR")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Average Directional Movement Index Rating."),
            QStringLiteral("The average directional movement index rating is the mean of the average directional "
                           "movement index of the day and its value a range of days earlier, a slower measure of "
                           "trend strength.")};
}

}  // namespace qv::expr
