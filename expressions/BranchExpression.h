#pragma once

#include "Expression.h"
#include "ParameterDescription.h"
#include "ParameterRelationship.h"

#include <concepts>

namespace qv::expr {

// The base of every kind with arguments. The sub-expressions are shared; no node refers to its
// parent. A node's facts derived from its sub-expressions (their value types and constancy) are
// taken once when the sub-expressions are set, so a sub-expression must be complete before a
// parent adopts it and must not change afterwards.
class BranchExpression : public Expression {
    QV_EXPRESSION_KIND(BranchExpression, Expression)

    BranchExpression() = default;
    explicit BranchExpression(SubExpressions subExpressions);

    // A new node of kind K over the sub-expressions.
    template <std::derived_from<BranchExpression> K>
    static std::shared_ptr<K> branchExpressionWithSubExpressions(SubExpressions subExpressions)
    {
        return std::make_shared<K>(std::move(subExpressions));
    }

    const SubExpressions& subExpressions() const { return subExpressions_; }
    // Kinds that keep state derived from their arguments override this and also do that work
    // in their own constructor, which cannot reach the override.
    virtual void changeSubExpressions(SubExpressions subExpressions);

    // Class-level: one description per argument slot; every concrete kind provides its own.
    static const ParameterDescriptions& parameterDescriptions();
    // Class-level: none unless the kind provides some.
    static const ParameterRelationships& parameterRelationships();

    bool isConstant() const override { return allSubExpressionsConstant_; }
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;
    bool validateExpressionTreeTypesWithFailureTable(Table& failureTable) const override;
    bool validateExpressionTreeValuesForDictionary(EvaluationDictionary& dictionary,
                                                   Table& failureTable) override;

protected:
    void _setSubExpressions(SubExpressions subExpressions);

    size_t numberOfSubExpressions() const { return subExpressions_.size(); }
    Expression* subExpression(size_t index) const { return subExpressions_[index].get(); }
    // False for a slot beyond the sub-expressions.
    bool subExpressionHasIntegerValue(size_t index) const { return hasFlag(integerMask_, index, &Expression::hasIntegerValue); }
    bool subExpressionHasFloatValue(size_t index) const { return hasFlag(floatMask_, index, &Expression::hasFloatValue); }
    bool subExpressionHasBooleanValue(size_t index) const { return hasFlag(booleanMask_, index, &Expression::hasBooleanValue); }

    // Appends a type or value row naming this node's kind.
    void addFailureRow(Table& failureTable, const QString& reason, const QString& explanation) const;

private:
    bool hasFlag(uint64_t mask, size_t index, bool (Expression::*ask)() const) const
    {
        if (index < 64) return (mask >> index) & 1u;
        return index < subExpressions_.size() && (subExpressions_[index].get()->*ask)();
    }

    SubExpressions subExpressions_;
    uint64_t integerMask_ = 0;
    uint64_t floatMask_ = 0;
    uint64_t booleanMask_ = 0;
    bool allSubExpressionsConstant_ = true;
};

}  // namespace qv::expr
