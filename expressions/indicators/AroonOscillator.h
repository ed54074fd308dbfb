#pragma once

#include "AroonFunction.h"

namespace qv::expr {

// The Aroon up line minus the Aroon down line.
class AroonOscillator final : public AroonFunction {
    QV_EXPRESSION_KIND(AroonOscillator, AroonFunction)
    using AroonFunction::AroonFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "AROONOSC"; }
};

}  // namespace qv::expr
