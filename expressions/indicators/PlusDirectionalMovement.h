/*
 * Makes TA-Lib's PLUS_DM function available as an expression node by naming it; how it is
 * evaluated is inherited from DirectionalMovementFunction.
 */
#pragma once

#include "DirectionalMovementFunction.h"

namespace qv::expr {

// The smoothed upward directional movement.
class PlusDirectionalMovement final : public DirectionalMovementFunction {
    QV_EXPRESSION_KIND(PlusDirectionalMovement, DirectionalMovementFunction)
    using DirectionalMovementFunction::DirectionalMovementFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "PLUS_DM"; }
};

}  // namespace qv::expr
