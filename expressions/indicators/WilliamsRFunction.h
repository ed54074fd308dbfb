/*
 * Binds an indicator without a subject expression to the library's WILLR function.
 */
#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// Williams' %R.
class WilliamsRFunction final : public TALibFunction {
    QV_EXPRESSION_KIND(WilliamsRFunction, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "WILLR"; }
    // The period is the library's one option; it comes first because no subject precedes it.
    std::span<const TAOptionSource> optionSources() const override { return OptionFromFirstSlot; }
};

}  // namespace qv::expr
