/*
 * Defines the kind shared by two-sided operators, whose accessors are inline.
 */
#include "BinaryOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(BinaryOperator);

}  // namespace qv::expr
