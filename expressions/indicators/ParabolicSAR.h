#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The parabolic stop and reversal, computed from the first day of the price data on. Its steps
// go up to the largest the library accepts.
class ParabolicSAR final : public TALibFunction {
    QV_EXPRESSION_KIND(ParabolicSAR, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "SAR"; }
    std::span<const TAOptionSource> optionSources() const override;

protected:
    bool readsWholeHistory() const override { return true; }
};

}  // namespace qv::expr
