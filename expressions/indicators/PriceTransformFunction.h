#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The prices of the day combined into one: "Day index" alone.
class PriceTransformFunction : public TALibFunction {
    QV_EXPRESSION_KIND(PriceTransformFunction, TALibFunction)
    using TALibFunction::TALibFunction;

    static const ParameterDescriptions& parameterDescriptions();
};

}  // namespace qv::expr
