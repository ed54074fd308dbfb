/*
 * Ties the directional movement base class to MINUS_DI, adding a description and that name.
 */
#pragma once

#include "DirectionalMovementFunction.h"

namespace qv::expr {

// The downward directional indicator.
class MinusDirectionalIndicator final : public DirectionalMovementFunction {
    QV_EXPRESSION_KIND(MinusDirectionalIndicator, DirectionalMovementFunction)
    using DirectionalMovementFunction::DirectionalMovementFunction;

    static DescriptionRecord userDescriptionDictionary();
    // Differs by one letter from MINUS_DM, which gives the movement before division by the true
    // range.
    const char* TALibFunctionName() const override { return "MINUS_DI"; }
};

}  // namespace qv::expr
