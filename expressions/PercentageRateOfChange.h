#pragma once

#include "BoundaryRangeOperator.h"

namespace qv::expr {

// The change from the first to the last day of the run in per cent of the first day's value,
// limited to -10000 to 10000; a first value near zero gives a limit, or 0 when both are.
class PercentageRateOfChange final : public BoundaryRangeOperator {
    QV_EXPRESSION_KIND(PercentageRateOfChange, BoundaryRangeOperator)
    explicit PercentageRateOfChange(SubExpressions subExpressions) : BoundaryRangeOperator(std::move(subExpressions)) {}

    static DescriptionRecord userDescriptionDictionary();

protected:
    float finalFloatValue(float valueFirstDay, float valueLastDay) const override;
};

}  // namespace qv::expr
