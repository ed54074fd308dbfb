/*
 * Checks that several arguments of an expression fit together for one dictionary. The values of
 * the named slots are evaluated and gathered into a list, and the relationship object judges that
 * list as a whole. A broken setup, such as a missing relationship or a slot that does not exist,
 * is an assertion matter, while values that do not fit are an ordinary refusal with texts for the
 * user.
 */
#include "ParameterRelationship.h"

#include "Expression.h"
#include "foundation/Exception.h"

namespace qv::expr {

ParameterRelationship::ParameterRelationship(std::vector<int32_t> parameterIndexes,
                                             std::shared_ptr<const NumericRelationship> relationship)
    : parameterIndexes_(std::move(parameterIndexes)), relationship_(std::move(relationship))
{
}

ParameterRelationship ParameterRelationship::parameterRelationshipWithParameterIndexes(
    std::vector<int32_t> parameterIndexes, std::shared_ptr<const NumericRelationship> relationship)
{
    return ParameterRelationship(std::move(parameterIndexes), std::move(relationship));
}

bool ParameterRelationship::parameterExpressionsHaveValidRelationship(
    const SubExpressions& subExpressions, EvaluationDictionary& dictionary, QString& failureReason,
    QString& failureExplanation) const
{
    // A default-constructed object holds a null relationship, which must not reach the call below.
    QV_ASSERT(relationship_, QStringLiteral("A parameter relationship has no relationship"));
    std::vector<Number> numbers;
    numbers.reserve(parameterIndexes_.size());
    // The relationship sees the values in the order of the indexes, not of the slots: {1, 2} with
    // values 26 and 12 gives [26, 12], and {2, 1} would give [12, 26].
    for (int32_t index : parameterIndexes_) {
        // The sign is tested before the cast to size_t, which would turn -1 into a huge number.
        QV_ASSERT(index >= 0 && static_cast<size_t>(index) < subExpressions.size(),
                  QStringLiteral("A parameter relationship names a slot beyond the subexpressions"));
        numbers.push_back(subExpressions[static_cast<size_t>(index)]->numberValueForDictionary(dictionary));
    }
    if (relationship_->numbersObeyRelationship(numbers)) return true;
    failureReason = QStringLiteral("The subexpressions have an invalid relationship to one another.");
    failureExplanation = QStringLiteral(
        "Subexpressions can be required to have particular relationships to one another, in order "
        "for an expression to be evaluated. For example, one subexpression may be required to be "
        "greater than another. If this relationship is not honoured, the expression cannot be "
        "evaluated. Check the Expression Library to find out which constraints apply to the "
        "subexpressions.");
    return false;
}

}  // namespace qv::expr
