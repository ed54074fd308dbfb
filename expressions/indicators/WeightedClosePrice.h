#pragma once

#include "PriceTransformFunction.h"

namespace qv::expr {

// The weighted close price of a day is the mean of its high, its low and twice its close.
class WeightedClosePrice final : public PriceTransformFunction {
    QV_EXPRESSION_KIND(WeightedClosePrice, PriceTransformFunction)
    using PriceTransformFunction::PriceTransformFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "WCLPRICE"; }
};

}  // namespace qv::expr
