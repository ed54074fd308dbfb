/*
 * Defines the logical And kind and the texts that present it to users; the evaluation itself is
 * inline in the class.
 */
#include "AndOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AndOperator);

DescriptionRecord AndOperator::userDescriptionDictionary()
{
    return {QStringLiteral("And Operator"),
            {QStringLiteral("And")},
            {LogicalOperatorCategory},
            QStringLiteral("Determines whether two expressions are both true."),
            QStringLiteral("An And expression is true if and only if both its subexpressions are true.")};
}

}  // namespace qv::expr
