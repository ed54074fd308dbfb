/*
 * Supplies the catalogue text of the typical price.
 */
#include "TypicalPriceFunction.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TypicalPriceFunction);

// A high of 12, a low of 9 and a close of 9 give (12 + 9 + 9) / 3 = 10.
DescriptionRecord TypicalPriceFunction::userDescriptionDictionary()
{
    return {QStringLiteral("Typical Price"),
            {QStringLiteral("TypicalPrice"), QStringLiteral("TypPrice")},
            {PriceTransformCategory},
            QStringLiteral("Calculates the Typical Price."),
            QStringLiteral("The typical price of a day is the mean of its high, low and close.")};
}

}  // namespace qv::expr
