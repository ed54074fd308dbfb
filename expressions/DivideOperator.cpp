/*
 * Describes division and computes its float result from two operands that are already evaluated. A
 * zero divisor is raised as an error instead of yielding an infinity or NaN that would spread
 * through the enclosing expression.
 */
#include "DivideOperator.h"

#include "ExpressionKindFor.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(DivideOperator);

DescriptionRecord DivideOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Division Operator"),
            {QStringLiteral("Divide"), QStringLiteral("Div")},
            {ArithmeticCategory},
            QStringLiteral("Divides one expression by another."),
            QStringLiteral("Divides the first subexpression by the second. Care should be taken that "
                           "the second subexpression is not zero, because division by zero is "
                           "undefined, and will produce an error.")};
}

float DivideOperator::floatValueForLHS(float lhs, float rhs) const
{
    // The comparison is exact, with no tolerance: -0.0 is caught too, but a tiny divisor such as
    // 1e-30 is divided by normally. A NaN divisor does not equal zero and gives a NaN quotient.
    if (rhs == 0.0f) [[unlikely]] {
        raise(ExceptionName::DivideByZeroError,
              QStringLiteral("During the evaluation of an expression, a divide-by-zero error "
                             "occurred. The result of dividing a number by zero is not defined, and "
                             "cannot be calculated."));
    }
    // The quotient of two floats taken in double and rounded once to float is the correctly
    // rounded float quotient.
    return static_cast<float>(static_cast<double>(lhs) / static_cast<double>(rhs));
}

}  // namespace qv::expr
