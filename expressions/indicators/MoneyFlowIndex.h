/*
 * Makes TA-Lib's MFI function available as an expression node. The class names the function and
 * says which parameter slot supplies its option; lookup, input reading and the call are inherited.
 */
#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The money flow index.
class MoneyFlowIndex final : public TALibFunction {
    QV_EXPRESSION_KIND(MoneyFlowIndex, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "MFI"; }
    std::span<const TAOptionSource> optionSources() const override { return OptionFromFirstSlot; }
};

}  // namespace qv::expr
