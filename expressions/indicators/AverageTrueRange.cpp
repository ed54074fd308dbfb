/*
 * Describes the average true range and its two slots, the range of days and the day index.
 */
#include "AverageTrueRange.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AverageTrueRange);

DescriptionRecord AverageTrueRange::userDescriptionDictionary()
{
    // The true range also counts the previous close: after a close of 50, a day between 46 and 48
    // has a true range of 4, not 2.
    return {QStringLiteral("Average True Range"),
            {QStringLiteral("AverageTrueRange"), QStringLiteral("ATR")},
            {VolatilityCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Average True Range indicator."),
            QStringLiteral("The average true range smooths the true range over the range of days: a measure of how "
                           "much the price moves in a day, gaps between days included.")};
}

const ParameterDescriptions& AverageTrueRange::parameterDescriptions()
{
    // The range may be as short as 1 day, where the result is the unsmoothed true range.
    static const ParameterDescriptions slots =
        periodSlots(1, QStringLiteral("Day index for which the Average True Range is generated."));
    return slots;
}

}  // namespace qv::expr
