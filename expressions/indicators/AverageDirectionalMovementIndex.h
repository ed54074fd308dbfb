/*
 * Joins the TA-Lib function ADX to the slots and period option inherited from
 * DirectionalMovementFunction, adding just a description and the function's name.
 */
#pragma once

#include "DirectionalMovementFunction.h"

namespace qv::expr {

// The smoothed directional movement index.
class AverageDirectionalMovementIndex final : public DirectionalMovementFunction {
    QV_EXPRESSION_KIND(AverageDirectionalMovementIndex, DirectionalMovementFunction)
    using DirectionalMovementFunction::DirectionalMovementFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "ADX"; }
};

}  // namespace qv::expr
