/*
 * Defines the kind that folds a boolean subject with logical and, and gives the names, category
 * and texts that describe it to users; the evaluation is inline in the header and uses the base
 * class's day loop.
 */
#include "RangeAndOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RangeAndOperator);

DescriptionRecord RangeAndOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Range And"),
            {QStringLiteral("RangeAnd"), QStringLiteral("RA")},
            {RangeOperatorCategory},
            QStringLiteral("Reduces the values of the subject expression over a range of days using the "
                           "logical 'and' operator."),
            QStringLiteral("Evaluates the subject expression over a range of days, and is 'true' if the "
                           "subject expression is 'true' on all days in the range. Otherwise it is false.")};
}

}  // namespace qv::expr
