/*
 * Defines the kind for the faster MESA line and its description; the base class supplies the
 * function name, the slots and the options.
 */
#include "MAMAMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MAMAMovingAverage);

DescriptionRecord MAMAMovingAverage::userDescriptionDictionary()
{
    // The header overrides neither the function name nor the output index, so this kind differs in
    // code from FAMA by the index that FAMA sets to 1.
    return {QStringLiteral("MESA Adaptive Moving Average, MAMA"),
            {QStringLiteral("MAMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the MAMA value of the MESA Adaptive Moving Average of an expression."),
            QStringLiteral("The MESA adaptive moving average adapts to the subject's dominant cycle, measured with a "
                           "Hilbert transform: in a fast-changing phase it moves with the fast limit, otherwise it "
                           "slows down toward the slow limit. MAMA is the adaptive average itself; FAMA, its "
                           "following average, lags it.")};
}

}  // namespace qv::expr
