/*
 * Supplies the library texts of the indicator and the last step of its calculation, which turns
 * the first and last values of a run into a relative change in per cent.
 */
#include "PercentageRateOfChange.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(PercentageRateOfChange);

DescriptionRecord PercentageRateOfChange::userDescriptionDictionary()
{
    return {QStringLiteral("Percent Rate of Change"),
            {QStringLiteral("PercentRateOfChange"), QStringLiteral("PROC")},
            {MomentumCategory, IndicatorCategory},
            QStringLiteral("Determines the Percent Rate-Of-Change of an expression."),
            QStringLiteral("The rate-of-change (ROC) indicator is a measure of how an expression changes "
                           "over a range of days. PercentRateOfChange is the ROC expressed as a percentage. "
                           "It is similar to the RateOfChange and Momentum indicators. The "
                           "PercentRateOfChange would normally be calculated for the close price, but here "
                           "it can be applied to any float or integer valued expression.")};
}

// Apart from rounding and the limits, the result is the Momentum percentage less 100: first 50 and
// last 55 give 5 * 100 / 50 = 10, where Momentum gives 110. A fall from 50 to 40 gives -20.
float PercentageRateOfChange::finalFloatValue(float valueFirstDay, float valueLastDay) const
{
    // The difference in single precision, the percentage in double precision.
    return limitedPercentage(valueFirstDay, valueLastDay, 0.0f, [](float first, float last) {
        // Taking the difference in double instead could change the last digits of a result.
        const float difference = last - first;
        return double(difference) * 100.0 / double(first);
    });
}

}  // namespace qv::expr
