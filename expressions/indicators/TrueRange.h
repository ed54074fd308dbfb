#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The day's range including any gap from the previous close.
class TrueRange final : public TALibFunction {
    QV_EXPRESSION_KIND(TrueRange, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "TRANGE"; }
};

}  // namespace qv::expr
