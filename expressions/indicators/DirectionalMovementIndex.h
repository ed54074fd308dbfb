/*
 * Ties the directional movement base class to TA-Lib's DX function, adding only a description and
 * that name.
 */
#pragma once

#include "DirectionalMovementFunction.h"

namespace qv::expr {

// The directional movement index.
class DirectionalMovementIndex final : public DirectionalMovementFunction {
    QV_EXPRESSION_KIND(DirectionalMovementIndex, DirectionalMovementFunction)
    using DirectionalMovementFunction::DirectionalMovementFunction;

    static DescriptionRecord userDescriptionDictionary();
    // TA-Lib knows this index as DX; DMI is only an alias in the description.
    const char* TALibFunctionName() const override { return "DX"; }
};

}  // namespace qv::expr
