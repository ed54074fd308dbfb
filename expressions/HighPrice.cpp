/*
 * Registers the high-price kind, describes it and reads its value from a price entry.
 */
#include "HighPrice.h"

#include "ExpressionKindFor.h"
#include "marketdata/PriceDataEntry.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HighPrice);

DescriptionRecord HighPrice::userDescriptionDictionary()
{
    return {QStringLiteral("High Price"),
            {QStringLiteral("High"), QStringLiteral("h")},
            {DataAccessorCategory},
            QStringLiteral("The high price of a stock."),
            QStringLiteral("The highest price reached by the stock for the day index given.")};
}

float HighPrice::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    // PriceExpression finds the entry; this class only picks the field, which is its one
    // difference in evaluation from LowPrice.
    return entryForDictionary(dictionary).high;
}

}  // namespace qv::expr
