/*
 * Defines the kind for the slower MESA line; the header inherits the MAMA function name from its
 * base and differs by selecting output 1.
 */
#include "FAMAMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(FAMAMovingAverage);

DescriptionRecord FAMAMovingAverage::userDescriptionDictionary()
{
    // When MAMA adapts with a factor of 0.5 on some day, FAMA moves toward MAMA by 0.25 of their
    // distance.
    return {QStringLiteral("MESA Adaptive Moving Average, FAMA"),
            {QStringLiteral("FAMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the FAMA value of the MESA Adaptive Moving Average of an expression."),
            QStringLiteral("FAMA, the following adaptive moving average, smooths the MAMA line of the MESA adaptive "
                           "moving average with half its adaptive factor. Crossings of MAMA and FAMA are read as "
                           "trading signals.")};
}

}  // namespace qv::expr
