/*
 * Supplies the names and help text of the Aroon down line; slots and the period option come from
 * AroonFunction.
 */
#include "AroonDownFunction.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AroonDownFunction);

DescriptionRecord AroonDownFunction::userDescriptionDictionary()
{
    // The value is 100 * (range - days since the low) / range: with a range of 10 and the low 4
    // days back, 60.
    return {QStringLiteral("Aroon Indicator (Down)"),
            {QStringLiteral("AroonDown")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Aroon Indicator (down)."),
            QStringLiteral("The Aroon down line tells how recently the lowest low of the range of days was made: 100 "
                           "when it was made on the day computed, falling to 0 when it lies a whole range of days "
                           "back.")};
}

}  // namespace qv::expr
