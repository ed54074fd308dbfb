/*
 * Supplies the catalogue text and the argument slots of the TRIX indicator, while the header names
 * the library function and says which slot feeds which input.
 */
#include "TRIXOscillator.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TRIXOscillator);

DescriptionRecord TRIXOscillator::userDescriptionDictionary()
{
    return {QStringLiteral("TRIX Function"),
            {QStringLiteral("TRIX")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the TRIX momentum oscillator."),
            QStringLiteral("TRIX is the one-day rate of change, in percent, of a triple exponential smoothing of the "
                           "subject over the range of days. The smoothing removes the short swings, so TRIX shows "
                           "the momentum of the underlying trend.")};
}

// The order is a contract with the header: subject in slot 0, period in slot 1, day index in slot
// 2. The list is built on the first call and shared afterwards.
const ParameterDescriptions& TRIXOscillator::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        subjectPeriodSlots(QStringLiteral("Expression for which the indicator is calculated."), 2,
                           QStringLiteral("Day index for which the function is generated."));
    return slots;
}

}  // namespace qv::expr
