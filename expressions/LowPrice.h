/*
 * Adds to PriceExpression a description and the choice of the low field as the float value.
 */
#pragma once

#include "PriceExpression.h"

namespace qv::expr {

class LowPrice final : public PriceExpression {
    QV_EXPRESSION_KIND(LowPrice, PriceExpression)
    using PriceExpression::PriceExpression;

    static DescriptionRecord userDescriptionDictionary();
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
