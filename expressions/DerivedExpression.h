#pragma once

#include "BranchExpression.h"

namespace qv::expr {

// An indicator computed by an ordinary tree built from its arguments and other kinds. The node
// answers every question about values, days and constancy with its built tree's answer; type and
// value validation check the node's own arguments against its own slots, never the built tree.
//
// The tree is built on first use (often a type question while parsing) and again after the
// arguments change. A node whose arguments do not fit its slots (possible only in code) builds no
// tree: it answers that it has no value type, so the type pass reports it, and evaluating it
// fails.
class DerivedExpression : public BranchExpression {
    QV_EXPRESSION_KIND(DerivedExpression, BranchExpression)

    DerivedExpression() = default;
    explicit DerivedExpression(SubExpressions subExpressions);
    void changeSubExpressions(SubExpressions subExpressions) override;

    // The built tree, made now when it must be; nothing when the arguments do not fit.
    Expression* evaluationExpression() const;
    void setEvaluationExpression(ExpressionPtr tree) const;

    bool hasFloatValue() const override { return treeAnswers(&Expression::hasFloatValue); }
    bool hasIntegerValue() const override { return treeAnswers(&Expression::hasIntegerValue); }
    bool hasBooleanValue() const override { return treeAnswers(&Expression::hasBooleanValue); }
    bool hasNoValue() const override { return treeAnswers(&Expression::hasNoValue); }
    bool isConstant() const override;
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override;
    void performForDictionary(EvaluationDictionary& dictionary) override;

protected:
    // Called only with as many arguments as the kind has slots; the arguments go into the tree
    // as they are, not copied.
    virtual ExpressionPtr createEvaluationExpression() const = 0;

private:
    Expression& requiredEvaluationExpression() const;
    // False without a tree.
    bool treeAnswers(bool (Expression::*question)() const) const;

    mutable ExpressionPtr evaluationExpression_;
    mutable bool evaluationExpressionNeedsRenewing_ = true;
};

}  // namespace qv::expr
