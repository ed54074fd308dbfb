#pragma once

#include "ExpressionFwd.h"
#include "NumericRelationship.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv::expr {

// Ties the values of some argument slots (0-based positions, in the order given) to a
// relationship that they must obey on every evaluated day.
class ParameterRelationship {
public:
    ParameterRelationship() = default;
    ParameterRelationship(std::vector<int32_t> parameterIndexes,
                          std::shared_ptr<const NumericRelationship> relationship);
    static ParameterRelationship parameterRelationshipWithParameterIndexes(
        std::vector<int32_t> parameterIndexes, std::shared_ptr<const NumericRelationship> relationship);

    const std::vector<int32_t>& parameterIndexes() const { return parameterIndexes_; }
    const std::shared_ptr<const NumericRelationship>& numericRelationship() const { return relationship_; }

    // Evaluates the named sub-expressions for the dictionary. On a refusal fills the two texts
    // and answers false; otherwise leaves them untouched.
    bool parameterExpressionsHaveValidRelationship(const SubExpressions& subExpressions,
                                                   EvaluationDictionary& dictionary,
                                                   QString& failureReason,
                                                   QString& failureExplanation) const;

private:
    std::vector<int32_t> parameterIndexes_;
    std::shared_ptr<const NumericRelationship> relationship_;
};

}  // namespace qv::expr
