#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The two lines of the MESA adaptive moving average of a subject, one function with two
// outputs: subject, "Fast limit", "Slow limit", "Day index".
class MESAAdaptiveMovingAverage : public TALibFunction {
    QV_EXPRESSION_KIND(MESAAdaptiveMovingAverage, TALibFunction)
    using TALibFunction::TALibFunction;

    static const ParameterDescriptions& parameterDescriptions();
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    const char* TALibFunctionName() const override { return "MAMA"; }
    std::span<const TAOptionSource> optionSources() const override;
};

}  // namespace qv::expr
