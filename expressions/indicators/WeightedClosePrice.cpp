/*
 * Supplies the catalogue text of the weighted close price.
 */
#include "WeightedClosePrice.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(WeightedClosePrice);

// A high of 12, a low of 8 and a close of 11 give (12 + 8 + 22) / 4 = 10.5.
DescriptionRecord WeightedClosePrice::userDescriptionDictionary()
{
    return {QStringLiteral("Weighted Close Price"),
            {QStringLiteral("WeightedClosePrice"), QStringLiteral("WCPrice")},
            {PriceTransformCategory},
            QStringLiteral("Calculates the Weighted Close Price."),
            QStringLiteral("The weighted close price of a day is the mean of its high, its low and twice its close.")};
}

}  // namespace qv::expr
