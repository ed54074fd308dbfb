#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The directional-movement indicators over the price data: "Range of days", "Day index".
class DirectionalMovementFunction : public TALibFunction {
    QV_EXPRESSION_KIND(DirectionalMovementFunction, TALibFunction)
    using TALibFunction::TALibFunction;

    static const ParameterDescriptions& parameterDescriptions();
    std::span<const TAOptionSource> optionSources() const override { return OptionFromFirstSlot; }
};

}  // namespace qv::expr
