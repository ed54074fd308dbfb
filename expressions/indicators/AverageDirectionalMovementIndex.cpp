/*
 * Supplies the names and help text of the ADX indicator; its slots, with their lower limit for the
 * range, come from DirectionalMovementFunction.
 */
#include "AverageDirectionalMovementIndex.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AverageDirectionalMovementIndex);

DescriptionRecord AverageDirectionalMovementIndex::userDescriptionDictionary()
{
    // The value measures the strength of a trend and not its direction, so a steady fall can raise
    // it just as a steady rise does.
    return {QStringLiteral("Average Directional Movement Index"),
            {QStringLiteral("ADMI"), QStringLiteral("ADX")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Average Directional Movement Index."),
            QStringLiteral("The average directional movement index smooths the directional movement index over the "
                           "range of days. Rising values show a strengthening trend, whether up or down; values "
                           "above about 25 are commonly read as a trend.")};
}

}  // namespace qv::expr
