#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The Aroon indicators over the highs and lows: "Range of days", "Day index".
class AroonFunction : public TALibFunction {
    QV_EXPRESSION_KIND(AroonFunction, TALibFunction)
    using TALibFunction::TALibFunction;

    static const ParameterDescriptions& parameterDescriptions();
    std::span<const TAOptionSource> optionSources() const override { return OptionFromFirstSlot; }
};

}  // namespace qv::expr
