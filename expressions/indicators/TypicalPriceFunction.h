#pragma once

#include "PriceTransformFunction.h"

namespace qv::expr {

// The typical price of a day is the mean of its high, low and close.
class TypicalPriceFunction final : public PriceTransformFunction {
    QV_EXPRESSION_KIND(TypicalPriceFunction, PriceTransformFunction)
    using PriceTransformFunction::PriceTransformFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "TYPPRICE"; }
};

}  // namespace qv::expr
