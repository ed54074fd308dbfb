/*
 * Reads the opening price from the market data entry of a day and describes this accessor for the
 * library.
 */
#include "OpenPrice.h"

#include "ExpressionKindFor.h"
#include "marketdata/PriceDataEntry.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(OpenPrice);

DescriptionRecord OpenPrice::userDescriptionDictionary()
{
    return {QStringLiteral("Open-of-Trade Price"),
            {QStringLiteral("Open"), QStringLiteral("o")},
            {DataAccessorCategory},
            QStringLiteral("The open-of-trade price of a stock."),
            QStringLiteral("The price of the stock at the open of trade for the day index given.")};
}

float OpenPrice::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    // entryForDictionary picks the entry; only the field taken from it is particular to this kind.
    return entryForDictionary(dictionary).open;
}

}  // namespace qv::expr
