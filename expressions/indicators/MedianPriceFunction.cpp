/*
 * Defines the median price kind and its description; the header names MEDPRICE.
 */
#include "MedianPriceFunction.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MedianPriceFunction);

DescriptionRecord MedianPriceFunction::userDescriptionDictionary()
{
    // A high of 12 and a low of 8 give 10, wherever the day opened or closed.
    return {QStringLiteral("Median Price"),
            {QStringLiteral("MedianPrice"), QStringLiteral("MedPrice")},
            {PriceTransformCategory},
            QStringLiteral("Calculates the Median Price."),
            QStringLiteral("The median price of a day is the midpoint of its range: the mean of its high and low.")};
}

}  // namespace qv::expr
