/*
 * Ties the directional movement base class to MINUS_DM, adding a description and that name.
 */
#pragma once

#include "DirectionalMovementFunction.h"

namespace qv::expr {

// The smoothed downward directional movement.
class MinusDirectionalMovement final : public DirectionalMovementFunction {
    QV_EXPRESSION_KIND(MinusDirectionalMovement, DirectionalMovementFunction)
    using DirectionalMovementFunction::DirectionalMovementFunction;

    static DescriptionRecord userDescriptionDictionary();
    // The result is in the units of the price, unlike the percentage that MINUS_DI gives.
    const char* TALibFunctionName() const override { return "MINUS_DM"; }
};

}  // namespace qv::expr
