/*
 * Supplies the names and help text of the Aroon oscillator, which TA-Lib computes in a function of
 * its own.
 */
#include "AroonOscillator.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AroonOscillator);

DescriptionRecord AroonOscillator::userDescriptionDictionary()
{
    // With a range of 10, a high 2 days back gives 80 and a low 7 days back gives 30, so the
    // oscillator is 50.
    return {QStringLiteral("Aroon Oscillator"),
            {QStringLiteral("AroonOscillator"), QStringLiteral("AroonOsc")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Aroon Oscillator."),
            QStringLiteral("The Aroon oscillator is the Aroon up line minus the Aroon down line: positive when the "
                           "highest high of the range of days is more recent than its lowest low.")};
}

}  // namespace qv::expr
