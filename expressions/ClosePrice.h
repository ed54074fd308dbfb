/*
 * Declares the accessor for a bar's closing price, which adds only a description and the choice of
 * field to its base.
 */
#pragma once

#include "PriceExpression.h"

namespace qv::expr {

class ClosePrice final : public PriceExpression {
    QV_EXPRESSION_KIND(ClosePrice, PriceExpression)
    using PriceExpression::PriceExpression;

    static DescriptionRecord userDescriptionDictionary();
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
