#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The range operators that fold the subject's value of every day of the run: float-valued, and
// integer-valued when the subject is, unless the kind says otherwise.
class SubjectFoldOperator : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(SubjectFoldOperator, AccumulatingRangeOperator)

    bool hasFloatValue() const override { return true; }
    bool hasIntegerValue() const override { return subExpressionHasIntegerValue(0); }

protected:
    using AccumulatingRangeOperator::AccumulatingRangeOperator;

    bool foldsSubjectFloats() const override { return true; }
};

}  // namespace qv::expr
