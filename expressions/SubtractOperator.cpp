/*
 * Defines the subtraction kind and gives the names, category and texts that describe it to users;
 * the arithmetic is inline in the header.
 */
#include "SubtractOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(SubtractOperator);

DescriptionRecord SubtractOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Subtraction Operator"),
            {QStringLiteral("Subtract"), QStringLiteral("Sub")},
            {ArithmeticCategory},
            QStringLiteral("Subtracts one expression from another."),
            QStringLiteral("The subtraction operator (-) subtracts the second subexpression's value from that of the first subexpression.")};
}

}  // namespace qv::expr
