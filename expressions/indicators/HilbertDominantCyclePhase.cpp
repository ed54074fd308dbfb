/*
 * Defines the dominant cycle phase kind and its description, with the header naming HT_DCPHASE as
 * the TA-Lib function behind it.
 */
#include "HilbertDominantCyclePhase.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertDominantCyclePhase);

DescriptionRecord HilbertDominantCyclePhase::userDescriptionDictionary()
{
    // The value is an angle within the cycle, not a length: 90 degrees is a quarter of the way
    // through, where the sine of the phase peaks.
    return {QStringLiteral("Hilbert Transform - Dominant Cycle Phase"),
            {QStringLiteral("DominantCyclePhase"), QStringLiteral("DCPhase")},
            {CycleIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the phase of the dominant cycle of the Hilbert Transform of an expression."),
            QStringLiteral("The Hilbert transform extracts the oscillating cycles of a time-dependent signal. This "
                           "function gives the phase, in degrees, of the dominant cycle that the transform finds in "
                           "the subject on the day computed.")};
}

}  // namespace qv::expr
