#pragma once

#include "TALibMovingAverage.h"

namespace qv::expr {

// The triangular moving average of the subject.
class TriangularMovingAverage final : public TALibMovingAverage {
    QV_EXPRESSION_KIND(TriangularMovingAverage, TALibMovingAverage)
    using TALibMovingAverage::TALibMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "TRIMA"; }
};

}  // namespace qv::expr
