/*
 * The opening price of a day's entry, a float that never counts as constant because it depends on
 * the day.
 */
#pragma once

#include "PriceExpression.h"

namespace qv::expr {

class OpenPrice final : public PriceExpression {
    QV_EXPRESSION_KIND(OpenPrice, PriceExpression)
    using PriceExpression::PriceExpression;

    static DescriptionRecord userDescriptionDictionary();
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
