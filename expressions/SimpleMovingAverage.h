#pragma once

#include "SubjectFoldOperator.h"

namespace qv::expr {

// The mean of the subject over the run: the single-precision sum, oldest day first, divided by
// the number of days. Float-valued only.
class SimpleMovingAverage final : public SubjectFoldOperator {
    QV_EXPRESSION_KIND(SimpleMovingAverage, SubjectFoldOperator)
    explicit SimpleMovingAverage(SubExpressions subExpressions) : SubjectFoldOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

    bool hasIntegerValue() const override { return false; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
