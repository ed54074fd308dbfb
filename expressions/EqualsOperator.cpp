/*
 * Gives the equality kind its library record and registers the kind; when it is built in, the
 * factory stores the record's keywords in lower case, so "EQ" and "eq" both find it.
 */
#include "EqualsOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(EqualsOperator);

DescriptionRecord EqualsOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Equals Operator"),
            {QStringLiteral("Equals"), QStringLiteral("Eq")},
            {ArithmeticCategory, ComparisonCategory},
            QStringLiteral("Determines whether one expression is equal to another."),
            QStringLiteral("Tests whether two expressions are equal. For float-valued expressions, the two numbers do not need to be exactly the same, but the difference between the two numbers must be very small.")};
}

}  // namespace qv::expr
