#pragma once

#include "MESAAdaptiveMovingAverage.h"

namespace qv::expr {

// The FAMA line of the MESA adaptive moving average: the function's second output.
class FAMAMovingAverage final : public MESAAdaptiveMovingAverage {
    QV_EXPRESSION_KIND(FAMAMovingAverage, MESAAdaptiveMovingAverage)
    using MESAAdaptiveMovingAverage::MESAAdaptiveMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
    int32_t outputIndex() const override { return 1; }
};

}  // namespace qv::expr
