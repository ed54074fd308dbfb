#pragma once

#include "MESAAdaptiveMovingAverage.h"

namespace qv::expr {

// The MAMA line of the MESA adaptive moving average.
class MAMAMovingAverage final : public MESAAdaptiveMovingAverage {
    QV_EXPRESSION_KIND(MAMAMovingAverage, MESAAdaptiveMovingAverage)
    using MESAAdaptiveMovingAverage::MESAAdaptiveMovingAverage;

    static DescriptionRecord userDescriptionDictionary();
};

}  // namespace qv::expr
