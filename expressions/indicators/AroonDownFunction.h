#pragma once

#include "AroonFunction.h"

namespace qv::expr {

// The Aroon down line: the function's first output.
class AroonDownFunction final : public AroonFunction {
    QV_EXPRESSION_KIND(AroonDownFunction, AroonFunction)
    using AroonFunction::AroonFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "AROON"; }
};

}  // namespace qv::expr
