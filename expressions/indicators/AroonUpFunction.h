#pragma once

#include "AroonFunction.h"

namespace qv::expr {

// The Aroon up line: the function's second output.
class AroonUpFunction final : public AroonFunction {
    QV_EXPRESSION_KIND(AroonUpFunction, AroonFunction)
    using AroonFunction::AroonFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "AROON"; }
    int32_t outputIndex() const override { return 1; }
};

}  // namespace qv::expr
