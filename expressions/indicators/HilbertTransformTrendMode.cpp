/*
 * Defines the trend mode kind and its description; the header binds it to HT_TRENDMODE and marks
 * its value as an integer.
 */
#include "HilbertTransformTrendMode.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertTransformTrendMode);

DescriptionRecord HilbertTransformTrendMode::userDescriptionDictionary()
{
    // The result is a flag, not a measure of strength. TA-Lib writes this function's output to an
    // integer array, unlike the floating-point outputs of the other Hilbert functions, which is
    // why the header overrides hasIntegerValue.
    return {QStringLiteral("Hilbert Transform - Trend versus Cycle Mode"),
            {QStringLiteral("TrendMode")},
            {CycleIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the trend versus cycle mode of the Hilbert Transform."),
            QStringLiteral("The Hilbert transform effectively extracts the oscillatory cycles of a time-dependent "
                           "signal. This function determines the trend versus cycle mode of the Hilbert Transform. "
                           "If the subject expression is found to be trending, when compared to the dominant cycle, "
                           "the value of this function is 1. If it is not trending, the value is 0.")};
}

}  // namespace qv::expr
