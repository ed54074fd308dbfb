#pragma once

#include "CrossingOperator.h"

namespace qv::expr {

// True when the first subject is above the second on the first day of the run and below it on
// the last; the days between are evaluated but decide nothing. A run of one day is false.
class CrossBelowOperator final : public CrossingOperator {
    QV_EXPRESSION_KIND(CrossBelowOperator, CrossingOperator)
    explicit CrossBelowOperator(SubExpressions subExpressions) : CrossingOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool booleanValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
