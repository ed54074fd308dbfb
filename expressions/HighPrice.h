/*
 * Adds to PriceExpression a description and the choice of the high field as the float value.
 */
#pragma once

#include "PriceExpression.h"

namespace qv::expr {

class HighPrice final : public PriceExpression {
    QV_EXPRESSION_KIND(HighPrice, PriceExpression)
    using PriceExpression::PriceExpression;

    static DescriptionRecord userDescriptionDictionary();
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
