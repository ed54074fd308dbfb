/*
 * Supplies the names and help text of the Aroon up line, which shares the TA-Lib function AROON
 * with the down line and differs in the output read.
 */
#include "AroonUpFunction.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AroonUpFunction);

DescriptionRecord AroonUpFunction::userDescriptionDictionary()
{
    // With a range of 10 and the high 3 days back, the value is 100 * (10 - 3) / 10 = 70.
    return {QStringLiteral("Aroon Indicator (Up)"),
            {QStringLiteral("AroonUp")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Aroon Indicator (up)."),
            QStringLiteral("The Aroon up line tells how recently the highest high of the range of days was made: 100 "
                           "when it was made on the day computed, falling to 0 when it lies a whole range of days "
                           "back.")};
}

}  // namespace qv::expr
