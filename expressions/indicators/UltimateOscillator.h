#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The ultimate oscillator over three periods, each at least the one before.
class UltimateOscillator final : public TALibFunction {
    QV_EXPRESSION_KIND(UltimateOscillator, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    static const ParameterRelationships& parameterRelationships();
    const char* TALibFunctionName() const override { return "ULTOSC"; }
    std::span<const TAOptionSource> optionSources() const override;
};

}  // namespace qv::expr
