/*
 * Supplies the catalogue text and the single argument slot of the true range indicator.
 */
#include "TrueRange.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TrueRange);

// With a high of 12, a low of 10 and a previous close of 9 the candidates are 2, 3 and -1, so the
// result is 3.
DescriptionRecord TrueRange::userDescriptionDictionary()
{
    return {QStringLiteral("True Range"),
            {QStringLiteral("TrueRange"), QStringLiteral("TR")},
            {VolatilityCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the True Range indicator."),
            QStringLiteral("The true range of a day is the largest of the day's high minus its low, the high minus "
                           "the previous close, and the previous close minus the low: the day's range with any gap "
                           "from the day before included.")};
}

// The day index sits in slot 0, as there is neither a subject nor a period before it.
const ParameterDescriptions& TrueRange::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        dayIndexSlots(QStringLiteral("Day index for which the True Range is generated."));
    return slots;
}

}  // namespace qv::expr
