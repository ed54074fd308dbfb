/*
 * Defines the KAMA expression kind and its user-facing description, leaving the adaptive smoothing
 * to the TA-Lib function named in the header.
 */
#include "KaufmanAdaptiveMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(KaufmanAdaptiveMovingAverage);

DescriptionRecord KaufmanAdaptiveMovingAverage::userDescriptionDictionary()
{
    // For 10, 11, 12, 13 the efficiency is 3 / 3 = 1 and the average follows fast; for 10, 11, 10,
    // 11 it is 1 / 3 and it follows slowly.
    return {QStringLiteral("Kaufman Adaptive Moving Average (KAMA)"),
            {QStringLiteral("KaufmanMovingAverage"), QStringLiteral("KAMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the Kaufman Adaptive Moving Average of an expression."),
            QStringLiteral("Kaufman's adaptive moving average changes how fast it follows the subject with the "
                           "subject's efficiency over the range of days: the net change divided by the sum of the "
                           "day-to-day changes. A subject moving steadily in one direction is followed quickly, one "
                           "moving back and forth only slowly.")};
}

}  // namespace qv::expr
