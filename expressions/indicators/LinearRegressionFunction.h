#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The linear regressions of a subject over a range of days: subject, "Range of days", "Day index".
class LinearRegressionFunction : public TALibFunction {
    QV_EXPRESSION_KIND(LinearRegressionFunction, TALibFunction)
    using TALibFunction::TALibFunction;

    static const ParameterDescriptions& parameterDescriptions();
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override { return OptionFromSecondSlot; }
};

}  // namespace qv::expr
