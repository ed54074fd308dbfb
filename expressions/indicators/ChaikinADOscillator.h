#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The fast exponential moving average of the accumulation/distribution line minus the slow one.
class ChaikinADOscillator final : public TALibFunction {
    QV_EXPRESSION_KIND(ChaikinADOscillator, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    static const ParameterRelationships& parameterRelationships();
    const char* TALibFunctionName() const override { return "ADOSC"; }
    std::span<const TAOptionSource> optionSources() const override;
};

}  // namespace qv::expr
