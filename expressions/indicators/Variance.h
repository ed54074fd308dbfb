#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The variance of the subject over a range of days.
class Variance final : public TALibFunction {
    QV_EXPRESSION_KIND(Variance, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "VAR"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override { return PeriodAndUnitDeviation; }
};

}  // namespace qv::expr
