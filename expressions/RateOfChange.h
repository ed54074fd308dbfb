#pragma once

#include "BoundaryRangeOperator.h"

namespace qv::expr {

// The subject's value on the last day of the run less its value on the first day.
class RateOfChange final : public BoundaryRangeOperator {
    QV_EXPRESSION_KIND(RateOfChange, BoundaryRangeOperator)
    explicit RateOfChange(SubExpressions subExpressions) : BoundaryRangeOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

protected:
    float finalFloatValue(float valueFirstDay, float valueLastDay) const override
    {
        return valueLastDay - valueFirstDay;
    }
};

}  // namespace qv::expr
