#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The standard deviation of the subject over a range of days.
class StandardDeviation final : public TALibFunction {
    QV_EXPRESSION_KIND(StandardDeviation, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "STDDEV"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override { return PeriodAndUnitDeviation; }
};

}  // namespace qv::expr
