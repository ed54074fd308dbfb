/*
 * Makes TA-Lib's PLUS_DI function available as an expression node by naming it; the rest of the
 * behaviour is inherited from DirectionalMovementFunction.
 */
#pragma once

#include "DirectionalMovementFunction.h"

namespace qv::expr {

// The upward directional indicator.
class PlusDirectionalIndicator final : public DirectionalMovementFunction {
    QV_EXPRESSION_KIND(PlusDirectionalIndicator, DirectionalMovementFunction)
    using DirectionalMovementFunction::DirectionalMovementFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "PLUS_DI"; }
};

}  // namespace qv::expr
