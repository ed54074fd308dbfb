#pragma once

#include "TALibMovingAverage.h"

namespace qv::expr {

// The triple exponential moving average of the subject.
class TripleExpMovingAverage final : public TALibMovingAverage {
    QV_EXPRESSION_KIND(TripleExpMovingAverage, TALibMovingAverage)
    using TALibMovingAverage::TALibMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "TEMA"; }
};

}  // namespace qv::expr
