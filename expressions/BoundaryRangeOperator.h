#pragma once

#include "AccumulatingRangeOperator.h"

namespace qv::expr {

// The kinds that compare the subject's value on the first day of the run with its value on the
// last day. The days between are passed over without evaluating the subject; a run of one day
// evaluates it twice, once as the first day and once as the last.
class BoundaryRangeOperator : public AccumulatingRangeOperator {
    QV_EXPRESSION_KIND(BoundaryRangeOperator, AccumulatingRangeOperator)

    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) final;

protected:
    using AccumulatingRangeOperator::AccumulatingRangeOperator;

    virtual float finalFloatValue(float valueFirstDay, float valueLastDay) const = 0;
    // The near-zero cases and the limits shared by the percentage kinds.
    static float limitedPercentage(float valueFirstDay, float valueLastDay, float bothNearZero,
                                   double (*percentage)(float valueFirstDay, float valueLastDay));
};

}  // namespace qv::expr
