#pragma once

#include "PriceTransformFunction.h"

namespace qv::expr {

// The median price of a day is the midpoint of its range: the mean of its high and low.
class MedianPriceFunction final : public PriceTransformFunction {
    QV_EXPRESSION_KIND(MedianPriceFunction, PriceTransformFunction)
    using PriceTransformFunction::PriceTransformFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "MEDPRICE"; }
};

}  // namespace qv::expr
