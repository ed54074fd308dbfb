/*
 * Defines the leading sine kind and its description; the header selects output 1 of HT_SINE.
 */
#include "HilbertTransformLeadSine.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertTransformLeadSine);

DescriptionRecord HilbertTransformLeadSine::userDescriptionDictionary()
{
    // At a phase of 45 degrees this wave is already at its peak, sin 90 = 1, while the plain sine
    // is still rising at about 0.71.
    return {QStringLiteral("Hilbert Transform - Leading Sine Wave"),
            {QStringLiteral("LeadSineWave")},
            {CycleIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the sine wave of the Hilbert Transform."),
            QStringLiteral("The leading sine wave of the Hilbert transform is the sine of the phase of the dominant "
                           "cycle of the subject advanced by 45 degrees, so it turns before the sine wave does.")};
}

}  // namespace qv::expr
