#pragma once

#include "TALibMovingAverage.h"

namespace qv::expr {

// The linearly weighted moving average of the subject.
class WeightedMovingAverage final : public TALibMovingAverage {
    QV_EXPRESSION_KIND(WeightedMovingAverage, TALibMovingAverage)
    using TALibMovingAverage::TALibMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "WMA"; }
};

}  // namespace qv::expr
