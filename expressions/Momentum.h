#pragma once

#include "BoundaryRangeOperator.h"

namespace qv::expr {

// The last day's value of the run in per cent of the first day's, limited to -10000 to 10000; a
// first value near zero gives a limit, or 100 when both are.
class Momentum final : public BoundaryRangeOperator {
    QV_EXPRESSION_KIND(Momentum, BoundaryRangeOperator)
    explicit Momentum(SubExpressions subExpressions) : BoundaryRangeOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

protected:
    float finalFloatValue(float valueFirstDay, float valueLastDay) const override;
};

}  // namespace qv::expr
