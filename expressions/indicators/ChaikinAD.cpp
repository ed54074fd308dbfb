/*
 * Describes the accumulation/distribution line, a running total that has no period and no subject.
 */
#include "ChaikinAD.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(ChaikinAD);

DescriptionRecord ChaikinAD::userDescriptionDictionary()
{
    // With high 12, low 8, close 11 and volume 1000, the position is ((11 - 8) - (12 - 11)) / 4 =
    // 0.5, so the day adds 500.
    return {QStringLiteral("Chaikin A/D Line"),
            {QStringLiteral("ChaikinAD")},
            {VolumeIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Chaikin Accumulation/Distribution (A/D) Line."),
            QStringLiteral("The Chaikin accumulation/distribution line is the running sum, from the first day of the "
                           "price data on, of each day's volume times the position of the close within the day's "
                           "range: +1 at the high, -1 at the low.")};
}

const ParameterDescriptions& ChaikinAD::parameterDescriptions()
{
    // The day index is the sole slot, as the sum has no range to choose.
    static const ParameterDescriptions slots =
        dayIndexSlots(QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
