/*
 * Evaluates both sides as integers, left first, and passes them to the subclass's integer
 * operation, without going through float.
 */
#include "IntegerBinaryOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(IntegerBinaryOperator);

int32_t IntegerBinaryOperator::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    const int32_t l = lhs()->integerValueForDictionary(dictionary);
    const int32_t r = rhs()->integerValueForDictionary(dictionary);
    return integerValueForLHS(l, r);
}

}  // namespace qv::expr
