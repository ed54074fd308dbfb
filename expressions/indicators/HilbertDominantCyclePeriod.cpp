/*
 * Defines the dominant cycle period kind and its description; the header binds it to TA-Lib's
 * HT_DCPERIOD.
 */
#include "HilbertDominantCyclePeriod.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertDominantCyclePeriod);

DescriptionRecord HilbertDominantCyclePeriod::userDescriptionDictionary()
{
    // The result is a length of time rather than a smoothed price: a value of 20 means the
    // subject's main swing repeats about every 20 days.
    return {QStringLiteral("Hilbert Transform - Dominant Cycle Period"),
            {QStringLiteral("DominantCyclePeriod"), QStringLiteral("DCPeriod")},
            {CycleIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the period of the dominant cycle of the Hilbert Transform of an expression."),
            QStringLiteral("The Hilbert transform extracts the oscillating cycles of a time-dependent signal. This "
                           "function gives the period, in days, of the dominant cycle that the transform finds in "
                           "the subject.")};
}

}  // namespace qv::expr
