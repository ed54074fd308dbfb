/*
 * Defines the plain sine kind and its description; it shares HT_SINE with the leading sine kind,
 * which takes the other output.
 */
#include "HilbertTransformSine.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertTransformSine);

DescriptionRecord HilbertTransformSine::userDescriptionDictionary()
{
    // The two waves cross where sin p = sin(p + 45), for example at a phase of 67.5 degrees, where
    // both are about 0.92.
    return {QStringLiteral("Hilbert Transform - Sine Wave"),
            {QStringLiteral("SineWave")},
            {CycleIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the sine wave of the Hilbert Transform."),
            QStringLiteral("The sine wave of the Hilbert transform is the sine of the phase of the dominant cycle of "
                           "the subject. Crossings of the sine wave and the leading sine wave mark turns of the "
                           "cycle.")};
}

}  // namespace qv::expr
