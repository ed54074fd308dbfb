/*
 * Builds the tree that stands behind a derived indicator and forwards the node's questions to it.
 * A flag marks the tree as outdated; the next question of any sort goes through
 * evaluationExpression(), which rebuilds it if needed. Type questions accept a missing tree and
 * answer false, while evaluations and day ranges require one and fail without it.
 */
#include "DerivedExpression.h"

#include "ExpressionKindFor.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(DerivedExpression);

// No tree is built here: createEvaluationExpression() is pure virtual at this point, and the
// derived part of the object does not exist yet.
DerivedExpression::DerivedExpression(SubExpressions subExpressions) : BranchExpression(std::move(subExpressions)) {}

void DerivedExpression::changeSubExpressions(SubExpressions subExpressions)
{
    BranchExpression::changeSubExpressions(std::move(subExpressions));
    // Only marks the tree; the old one is held until the next question replaces it.
    evaluationExpressionNeedsRenewing_ = true;
}

Expression* DerivedExpression::evaluationExpression() const
{
    if (evaluationExpressionNeedsRenewing_) {
        // The check protects createEvaluationExpression(), which may then take every argument by
        // index without testing the count.
        const bool fits = numberOfSubExpressions() == kind().parameterDescriptions().size();
        setEvaluationExpression(fits ? createEvaluationExpression() : nullptr);
        // Cleared only after the build, so one that throws is tried again at the next question. A
        // null result also clears it, so misfitting arguments are not checked again until they
        // change.
        evaluationExpressionNeedsRenewing_ = false;
    }
    return evaluationExpression_.get();
}

void DerivedExpression::setEvaluationExpression(ExpressionPtr tree) const
{
    evaluationExpression_ = std::move(tree);
}

Expression& DerivedExpression::requiredEvaluationExpression() const
{
    Expression* tree = evaluationExpression();
    QV_ASSERT(tree, QStringLiteral("Wrong number of subexpressions for a derived expression"));
    return *tree;
}

bool DerivedExpression::treeAnswers(bool (Expression::*question)() const) const
{
    const Expression* tree = evaluationExpression();
    // The call through the member pointer is still virtual, so the concrete kind at the root of
    // the tree answers.
    return tree && (tree->*question)();
}

bool DerivedExpression::isConstant() const
{
    const Expression* tree = evaluationExpression();
    // Without a tree the node's own arguments decide, so this question has an answer even when
    // they do not fit.
    return tree ? tree->isConstant() : BranchExpression::isConstant();
}

int32_t DerivedExpression::firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    return requiredEvaluationExpression().firstDayOfRequiredDataForDictionary(dictionary);
}

int32_t DerivedExpression::lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    return requiredEvaluationExpression().lastDayOfRequiredDataForDictionary(dictionary);
}

float DerivedExpression::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    return requiredEvaluationExpression().floatValueForDictionary(dictionary);
}

int32_t DerivedExpression::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    return requiredEvaluationExpression().integerValueForDictionary(dictionary);
}

bool DerivedExpression::booleanValueForDictionary(EvaluationDictionary& dictionary)
{
    return requiredEvaluationExpression().booleanValueForDictionary(dictionary);
}

void DerivedExpression::performForDictionary(EvaluationDictionary& dictionary)
{
    requiredEvaluationExpression().performForDictionary(dictionary);
}

}  // namespace qv::expr
