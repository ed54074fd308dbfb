/*
 * Defines the trendline kind, its description and its own parameter slots, since it derives
 * straight from the general TA-Lib function class.
 */
#include "HilbertTrendline.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertTrendline);

DescriptionRecord HilbertTrendline::userDescriptionDictionary()
{
    return {QStringLiteral("Hilbert Trendline"),
            {QStringLiteral("HilbertTrendline")},
            {AdvancedCategory, IndicatorCategory},
            QStringLiteral("Calculates the Hilbert trendline of an expression."),
            QStringLiteral("The Hilbert trendline is the subject with its dominant cycle removed: an average of the "
                           "subject over the period of the dominant cycle that the Hilbert transform finds, smoothed "
                           "once more.")};
}

const ParameterDescriptions& HilbertTrendline::parameterDescriptions()
{
    // The static is built once, on the first call, and later calls return the same object, so the
    // reference stays valid after the method returns. The subject comes first, as subjectSlots in
    // the header expects.
    static const ParameterDescriptions slots =
        subjectAndDayIndexSlots(QStringLiteral("Expression for which the trendline will be generated."),
                                QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
