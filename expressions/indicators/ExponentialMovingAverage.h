#pragma once

#include "TALibMovingAverage.h"

namespace qv::expr {

// The exponential moving average of the subject.
class ExponentialMovingAverage final : public TALibMovingAverage {
    QV_EXPRESSION_KIND(ExponentialMovingAverage, TALibMovingAverage)
    using TALibMovingAverage::TALibMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "EMA"; }
};

}  // namespace qv::expr
