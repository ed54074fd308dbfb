#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// Pearson's correlation coefficient of two subjects over a range of days.
class PearsonCorrelationCoefficient final : public TALibFunction {
    QV_EXPRESSION_KIND(PearsonCorrelationCoefficient, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "CORREL"; }
    std::span<const int32_t> subjectSlots() const override;
    std::span<const TAOptionSource> optionSources() const override;
};

}  // namespace qv::expr
