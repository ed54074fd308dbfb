#pragma once

#include "PriceTransformFunction.h"

namespace qv::expr {

// The average price of a day is the mean of its open, high, low and close.
class AveragePriceFunction final : public PriceTransformFunction {
    QV_EXPRESSION_KIND(AveragePriceFunction, PriceTransformFunction)
    using PriceTransformFunction::PriceTransformFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "AVGPRICE"; }
};

}  // namespace qv::expr
