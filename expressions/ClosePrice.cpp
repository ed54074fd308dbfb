/*
 * Describes the closing price accessor and reads its value: the inherited lookup finds the bar,
 * and this kind only picks the field.
 */
#include "ClosePrice.h"

#include "ExpressionKindFor.h"
#include "marketdata/PriceDataEntry.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(ClosePrice);

DescriptionRecord ClosePrice::userDescriptionDictionary()
{
    return {QStringLiteral("Close-of-Trade Price"),
            {QStringLiteral("Close"), QStringLiteral("c")},
            {DataAccessorCategory},
            QStringLiteral("The close-of-trade price of a stock."),
            QStringLiteral("The price of the stock at the close of trade for the day index given.")};
}

float ClosePrice::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    // The lookup raises when the day falls outside the set, so no default price is returned. With
    // the dictionary on day 10 and an argument of -1, entry 9 is read.
    return entryForDictionary(dictionary).close;
}

}  // namespace qv::expr
