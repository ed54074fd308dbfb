#pragma once

#include "TALibMovingAverage.h"

namespace qv::expr {

// Kaufman's adaptive moving average of the subject.
class KaufmanAdaptiveMovingAverage final : public TALibMovingAverage {
    QV_EXPRESSION_KIND(KaufmanAdaptiveMovingAverage, TALibMovingAverage)
    using TALibMovingAverage::TALibMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "KAMA"; }
};

}  // namespace qv::expr
