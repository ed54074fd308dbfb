/*
 * Describes the commodity channel index and its two slots; the prices come from the price data and
 * not from a subject expression.
 */
#include "CommodityChannelIndex.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(CommodityChannelIndex);

DescriptionRecord CommodityChannelIndex::userDescriptionDictionary()
{
    // With a typical price of 103, an average of 100 and a mean deviation of 2, the index is 3 /
    // (0.015 * 2) = 100.
    return {QStringLiteral("Commodity Channel Index"),
            {QStringLiteral("CommodityChannelIndex"), QStringLiteral("CCI")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Commodity Channel Index."),
            QStringLiteral("The commodity channel index compares the day's typical price (the mean of high, low and "
                           "close) with its simple moving average over the range of days, in units of 0.015 times "
                           "the mean deviation. Values beyond 100 or -100 are commonly read as unusually strong or "
                           "weak.")};
}

const ParameterDescriptions& CommodityChannelIndex::parameterDescriptions()
{
    // The first argument is the shortest range of days the slot allows.
    static const ParameterDescriptions slots =
        periodSlots(5, QStringLiteral("Day index for which the function is generated."));
    return slots;
}

}  // namespace qv::expr
