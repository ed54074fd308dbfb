/*
 * Holds what nodes with arguments share: adopting subexpressions, combining their data
 * requirements and validating the tree. Adoption records each child's value types and constancy
 * once, so later queries need not ask the children again. Both validations work from the leaves up
 * and stop at the first failure, which leaves a row in the failure table. The type pass also
 * checks the number of arguments, which the value pass does not, so types should be validated
 * first.
 */
#include "BranchExpression.h"

#include "ExpressionKindFor.h"
#include "Table.h"
#include "foundation/Exception.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(BranchExpression);

BranchExpression::BranchExpression(SubExpressions subExpressions)
{
    _setSubExpressions(std::move(subExpressions));
}

// Goes through the same path as construction, so the cached facts are rebuilt along with the list.
void BranchExpression::changeSubExpressions(SubExpressions subExpressions)
{
    _setSubExpressions(std::move(subExpressions));
}

void BranchExpression::_setSubExpressions(SubExpressions subExpressions)
{
    // Bit i of each mask answers for subexpression i. With an integer child followed by a boolean
    // one, and no other types, integers ends as 1 and booleans as 2.
    uint64_t integers = 0, floats = 0, booleans = 0;
    bool constant = true;
    for (size_t i = 0; i < subExpressions.size(); ++i) {
        const Expression* e = subExpressions[i].get();
        QV_ASSERT(e, QStringLiteral("Subexpressions array was nil"));
        // Shifting a 64-bit value by 64 or more is undefined, so later children get no bit;
        // hasFlag asks those directly.
        if (i < 64) {
            integers |= uint64_t(e->hasIntegerValue()) << i;
            floats |= uint64_t(e->hasFloatValue()) << i;
            booleans |= uint64_t(e->hasBooleanValue()) << i;
        }
        // One child that is not constant settles the result; a node without children counts as
        // constant.
        constant = constant && e->isConstant();
    }
    // The move comes after the loop, which still reads the parameter.
    subExpressions_ = std::move(subExpressions);
    integerMask_ = integers;
    floatMask_ = floats;
    booleanMask_ = booleans;
    allSubExpressionsConstant_ = constant;
}

const ParameterDescriptions& BranchExpression::parameterDescriptions()
{
    // Reached when a kind without its own slot descriptions is asked for them; returning an empty
    // list instead would pass for a kind that takes no arguments.
    raiseInternalInconsistency(QStringLiteral("BranchExpression does not implement parameterDescriptions"));
}

const ParameterRelationships& BranchExpression::parameterRelationships()
{
    static const ParameterRelationships none;
    return none;
}

int32_t BranchExpression::firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    // Also the result for a node without subexpressions. MinOfDayIndexes does the combining, so
    // this starting value must be one it treats as no requirement.
    int32_t first = TIME_INDEPENDENT;
    for (const ExpressionPtr& e : subExpressions_)
        first = MinOfDayIndexes(first, e->firstDayOfRequiredDataForDictionary(dictionary));
    return first;
}

int32_t BranchExpression::lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    int32_t last = TIME_INDEPENDENT;
    for (const ExpressionPtr& e : subExpressions_)
        last = MaxOfDayIndexes(last, e->lastDayOfRequiredDataForDictionary(dictionary));
    return last;
}

void BranchExpression::addFailureRow(Table& failureTable, const QString& reason,
                                     const QString& explanation) const
{
    failureTable.addRowWithDictionary({{FailureClassString, className()},
                                       {FailureReasonString, reason},
                                       {FailureExplanationString, explanation}});
}

namespace {
// Slots count from 0 but users read from 1, so slot 0 is reported as number 1. Passing all three
// strings to one arg call keeps a percent sign in a name or reason from being taken as a
// placeholder.
QString slotReason(size_t slot, const QString& displayName, const QString& slotReasonText)
{
    return QStringLiteral("Subexpression number %1 in an expression of type '%2' is invalid. %3")
        .arg(QString::number(slot + 1), displayName, slotReasonText);
}
}  // namespace

bool BranchExpression::validateExpressionTreeTypesWithFailureTable(Table& failureTable) const
{
    // Children go first, so the row describes the deepest fault and not a consequence of it
    // further up.
    for (const ExpressionPtr& e : subExpressions_) {
        if (!e->validateExpressionTreeTypesWithFailureTable(failureTable)) return false;
    }
    const ExpressionKind& k = kind();
    const ParameterDescriptions& slots = k.parameterDescriptions();
    // The loop below indexes the subexpressions by slot number, so the counts must match before it
    // runs.
    if (subExpressions_.size() != slots.size()) {
        addFailureRow(failureTable,
                      QStringLiteral("Wrong number of subexpressions encountered in an expression of "
                                     "the type '%1'.")
                          .arg(k.userDescriptionDictionary().name),
                      QStringLiteral("Each expression expects a set number of subexpressions. Check "
                                     "the Expression Library to determine the number and type of "
                                     "subexpressions expected by each expression."));
        return false;
    }
    QString reason, explanation;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].expressionHasValidType(*subExpressions_[i], reason, explanation)) {
            addFailureRow(failureTable, slotReason(i, k.userDescriptionDictionary().name, reason),
                          explanation);
            return false;
        }
    }
    return true;
}

bool BranchExpression::validateExpressionTreeValuesForDictionary(EvaluationDictionary& dictionary,
                                                                 Table& failureTable)
{
    for (const ExpressionPtr& e : subExpressions_) {
        if (!e->validateExpressionTreeValuesForDictionary(dictionary, failureTable)) return false;
    }
    // The base class check of this node runs after its children have passed and before its own
    // slots are examined.
    if (!Expression::validateExpressionTreeValuesForDictionary(dictionary, failureTable)) return false;
    const ExpressionKind& k = kind();
    const ParameterDescriptions& slots = k.parameterDescriptions();
    QString reason, explanation;
    // Bounded by both sizes because this pass does not compare the counts itself; a surplus slot
    // or argument is passed over.
    for (size_t i = 0; i < slots.size() && i < subExpressions_.size(); ++i) {
        if (!slots[i].expressionHasValidValue(*subExpressions_[i], dictionary, reason, explanation)) {
            addFailureRow(failureTable, slotReason(i, k.userDescriptionDictionary().name, reason),
                          explanation);
            return false;
        }
    }
    // Relationships span several arguments, so they are tested only once each slot's own value has
    // been accepted.
    for (const ParameterRelationship& relationship : k.parameterRelationships()) {
        if (!relationship.parameterExpressionsHaveValidRelationship(subExpressions_, dictionary,
                                                                    reason, explanation)) {
            addFailureRow(failureTable,
                          QStringLiteral("Subexpressions in an expression of type '%1' are invalid. %2")
                              .arg(k.userDescriptionDictionary().name, reason),
                          explanation);
            return false;
        }
    }
    return true;
}

}  // namespace qv::expr
