/*
 * Defines the logical or kind and the names, category and help text that describe it; the
 * evaluation is inline in the class.
 */
#include "OrOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(OrOperator);

DescriptionRecord OrOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Or Operator"),
            {QStringLiteral("Or")},
            {LogicalOperatorCategory},
            QStringLiteral("Determines whether at least one expression is true."),
            QStringLiteral("An Or expression is true if one or both of its subexpressions are true.")};
}

}  // namespace qv::expr
