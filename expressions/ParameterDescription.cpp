/*
 * Checks one argument of a branch expression against its slot in two separate steps.
 * expressionHasValidType looks at constancy and numeric type and needs no dictionary, while
 * expressionHasValidValue evaluates the argument for a dictionary and puts the result to the
 * slot's constraint. Both answer true or false, and a refusal also gives a short reason and a
 * longer explanation meant for the user.
 */
#include "ParameterDescription.h"

#include "Expression.h"

namespace qv::expr {

ParameterDescription::ParameterDescription(int32_t numericType,
                                           std::shared_ptr<const NumericConstraint> constraint,
                                           bool isConstant, QString name, QString userDescription)
    : numericType_(numericType), isConstant_(isConstant), constraint_(std::move(constraint)),
      name_(std::move(name)), userDescription_(std::move(userDescription))
{
}

ParameterDescription ParameterDescription::parameterDescriptionNumericType(
    int32_t numericType, std::shared_ptr<const NumericConstraint> constraint, bool isConstant,
    QString name, QString userDescription)
{
    return ParameterDescription(numericType, std::move(constraint), isConstant, std::move(name),
                                std::move(userDescription));
}

bool ParameterDescription::expressionHasValidType(const Expression& expression, QString& failureReason,
                                                  QString& failureExplanation) const
{
    // Clearing first means that a caller who reuses the same strings does not see the message of
    // an earlier refusal after a success.
    failureReason.clear();
    failureExplanation.clear();
    const bool constant = expression.isConstant();
    // The test works in one direction only: a constant such as 14 is accepted in a slot that
    // allows varying values, but a price that depends on the day is refused in a slot that must be
    // constant.
    if (!constant && isConstant_) {
        failureReason = QStringLiteral("The subexpression is not constant.");
        failureExplanation = QStringLiteral(
            "Certain subexpressions are required to have a constant value. That is, they must not "
            "depend upon the trading day for which they are evaluated. To determine which "
            "subexpressions should be constant for this expression, check the Expression Library.");
        return false;
    }
    // Which types count as a match is decided by the expression's hasNumericType, not by a
    // comparison here.
    if (expression.hasNumericType(numericType_)) return true;
    failureReason = QStringLiteral("The subexpression has the wrong numeric type.");
    failureExplanation = QStringLiteral(
        "Each subexpression has a particular numeric type. For example, a subexpression may have "
        "the type 'integer'. A subexpression must have a numeric type that is consistent with what "
        "is allowed for the parent expression. Check the Expression Library for the numeric types "
        "of the subexpressions which are allowed for a given parent expression.");
    return false;
}

bool ParameterDescription::expressionHasValidValue(Expression& expression,
                                                   EvaluationDictionary& dictionary,
                                                   QString& failureReason,
                                                   QString& failureExplanation) const
{
    failureReason.clear();
    failureExplanation.clear();
    // A null constraint accepts any value, so the cost of an evaluation is avoided.
    if (!constraint_) return true;
    // Here "constrained" means that the value meets the constraint: with a range of 2 to 100000,
    // 14 passes and 1 is refused. The value belongs to this dictionary, so an argument that varies
    // by day can pass for one and fail for another.
    if (constraint_->numberIsConstrained(expression.numberValueForDictionary(dictionary))) return true;
    failureReason = QStringLiteral("The subexpression's value is not valid.");
    failureExplanation = QStringLiteral(
        "Some subexpressions must be constrained to a certain range of values. If a subexpression "
        "is outside the allowed range, the parent expression cannot be evaluated. To find out the "
        "allowed range of values for any given subexpression, check the Expression Library.");
    return false;
}

}  // namespace qv::expr
