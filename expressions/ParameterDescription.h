#pragma once

#include "ExpressionFwd.h"
#include "NumericConstraint.h"

#include <QString>
#include <memory>

namespace qv::expr {

// One argument slot of a branch kind: the numeric type its sub-expression must have, whether it
// must be constant, an optional constraint on its value, and the name and help text that the
// expression library shows. Never changes after construction.
class ParameterDescription {
public:
    // Type 0, no constraint, must be constant, empty texts.
    ParameterDescription() = default;
    ParameterDescription(int32_t numericType, std::shared_ptr<const NumericConstraint> constraint,
                         bool isConstant, QString name, QString userDescription);
    static ParameterDescription parameterDescriptionNumericType(
        int32_t numericType, std::shared_ptr<const NumericConstraint> constraint, bool isConstant,
        QString name, QString userDescription);

    int32_t numericType() const { return numericType_; }
    bool isConstant() const { return isConstant_; }
    const std::shared_ptr<const NumericConstraint>& numericConstraint() const { return constraint_; }
    const QString& name() const { return name_; }
    const QString& userDescription() const { return userDescription_; }

    // Constancy is tested before the numeric type. Both texts are cleared first and filled on a
    // refusal.
    bool expressionHasValidType(const Expression& expression, QString& failureReason,
                                QString& failureExplanation) const;
    // Evaluates the expression only when the slot has a constraint.
    bool expressionHasValidValue(Expression& expression, EvaluationDictionary& dictionary,
                                 QString& failureReason, QString& failureExplanation) const;

private:
    int32_t numericType_ = 0;
    bool isConstant_ = true;
    std::shared_ptr<const NumericConstraint> constraint_;
    QString name_;
    QString userDescription_;
};

}  // namespace qv::expr
