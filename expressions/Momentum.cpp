/*
 * Supplies the library texts of this ratio indicator and the last step of its calculation, which
 * turns the first and last values of a run into a percentage.
 */
#include "Momentum.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(Momentum);

DescriptionRecord Momentum::userDescriptionDictionary()
{
    return {QStringLiteral("Momentum"),
            {QStringLiteral("Momentum"), QStringLiteral("Mom")},
            {MomentumCategory, IndicatorCategory},
            QStringLiteral("Determines the Momentum of an expression."),
            QStringLiteral("The momentum indicator is a measure of how an expression changes over a range "
                           "of days. The Momentum would normally be calculated for the close price, but "
                           "here it can be applied to any float or integer valued expression.")};
}

float Momentum::finalFloatValue(float valueFirstDay, float valueLastDay) const
{
    // Working in double keeps the product with 100 from overflowing a float before the division.
    // First 50 and last 55 give 55 * 100 / 50 = 110.
    return limitedPercentage(valueFirstDay, valueLastDay, 100.0f, [](float first, float last) {
        return double(last) * 100.0 / double(first);
    });
}

}  // namespace qv::expr
