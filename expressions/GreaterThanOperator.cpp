/*
 * Registers the greater-than operator's kind and supplies its description.
 */
#include "GreaterThanOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(GreaterThanOperator);

// Unlike the greater-or-equal text, this one excludes equality; both records use the same two
// categories.
DescriptionRecord GreaterThanOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Greater-Than Operator"),
            {QStringLiteral("GreaterThan"), QStringLiteral("GT")},
            {ArithmeticCategory, ComparisonCategory},
            QStringLiteral("Determines whether one expression is greater than another."),
            QStringLiteral("The greater-than operator is true when the first subexpression's value is greater than the second's.")};
}

}  // namespace qv::expr
