/*
 * Defines the kind that folds a boolean subject with logical or, and gives the names, category and
 * texts that describe it to users; the header starts the fold from false, so one true day settles
 * it.
 */
#include "RangeOrOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RangeOrOperator);

DescriptionRecord RangeOrOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Range Or"),
            {QStringLiteral("RangeOr"), QStringLiteral("RO")},
            {RangeOperatorCategory},
            QStringLiteral("Reduces the values of the subject expression over a range of days using the "
                           "logical 'or' operator."),
            QStringLiteral("Evaluates the subject expression over a range of days, and is 'true' if the "
                           "subject expression is 'true' on any day in the range. Otherwise it is false.")};
}

}  // namespace qv::expr
