/*
 * Defines the shared base kind from which price fields such as OpenPrice derive.
 */
#include "PriceExpression.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(PriceExpression);

}  // namespace qv::expr
