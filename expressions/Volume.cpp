/*
 * Reads the traded volume from the price entry found for the evaluation dictionary and returns it
 * in two numeric forms that treat large counts differently.
 */
#include "Volume.h"

#include "ExpressionKindFor.h"
#include "marketdata/PriceDataEntry.h"

#include <limits>

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(Volume);

DescriptionRecord Volume::userDescriptionDictionary()
{
    return {QStringLiteral("Volume"),
            {QStringLiteral("Volume"), QStringLiteral("v")},
            {DataAccessorCategory},
            QStringLiteral("The volume of trading of the stock."),
            QStringLiteral("The volume of trading of the stock for the day index given. The volume "
                           "is the number of shares bought or sold on the day in question.")};
}

int32_t Volume::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    const uint32_t volume = entryForDictionary(dictionary).volume;
    // The count is unsigned, so a value above 2147483647 must be capped before the cast or it
    // would come out negative: 3000000000 becomes 2147483647.
    constexpr uint32_t largest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(volume > largest ? largest : volume);
}

float Volume::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    // No cap is needed here, but a float holds 24 significant bits, so 16777217 comes out as
    // 16777216.
    return static_cast<float>(entryForDictionary(dictionary).volume);
}

}  // namespace qv::expr
