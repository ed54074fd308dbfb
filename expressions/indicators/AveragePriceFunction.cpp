/*
 * Supplies the names and help text of the average price, a per-day value with no smoothing.
 */
#include "AveragePriceFunction.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AveragePriceFunction);

DescriptionRecord AveragePriceFunction::userDescriptionDictionary()
{
    // Open 10, high 14, low 9 and close 11 give 44 / 4 = 11.
    return {QStringLiteral("Average Price"),
            {QStringLiteral("AveragePrice"), QStringLiteral("AvgPrice")},
            {PriceTransformCategory},
            QStringLiteral("Calculates the Average Price."),
            QStringLiteral("The average price of a day is the mean of its open, high, low and close.")};
}

}  // namespace qv::expr
