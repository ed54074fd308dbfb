#pragma once

#include "DirectionalMovementFunction.h"

namespace qv::expr {

// The mean of the average directional movement index now and a range of days earlier.
class AverageDirectionalMovementIndexRating final : public DirectionalMovementFunction {
    QV_EXPRESSION_KIND(AverageDirectionalMovementIndexRating, DirectionalMovementFunction)
    using DirectionalMovementFunction::DirectionalMovementFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "ADXR"; }
};

}  // namespace qv::expr
