/*
 * Registers the low-price kind, describes it and reads its value from a price entry.
 */
#include "LowPrice.h"

#include "ExpressionKindFor.h"
#include "marketdata/PriceDataEntry.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LowPrice);

DescriptionRecord LowPrice::userDescriptionDictionary()
{
    return {QStringLiteral("Low Price"),
            {QStringLiteral("Low"), QStringLiteral("l")},
            {DataAccessorCategory},
            QStringLiteral("The low price of a stock."),
            QStringLiteral("The lowest price reached by the stock for the day index given.")};
}

float LowPrice::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    // The inherited lookup supplies the entry for the dictionary's state; only the field chosen
    // here differs from HighPrice.
    return entryForDictionary(dictionary).low;
}

}  // namespace qv::expr
