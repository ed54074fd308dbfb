/*
 * Defines the kind alone; its behaviour is inline in the header.
 */
#include "SubjectFoldOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(SubjectFoldOperator);

}  // namespace qv::expr
