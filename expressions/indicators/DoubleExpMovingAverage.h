#pragma once

#include "TALibMovingAverage.h"

namespace qv::expr {

// The double exponential moving average of the subject.
class DoubleExpMovingAverage final : public TALibMovingAverage {
    QV_EXPRESSION_KIND(DoubleExpMovingAverage, TALibMovingAverage)
    using TALibMovingAverage::TALibMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "DEMA"; }
};

}  // namespace qv::expr
