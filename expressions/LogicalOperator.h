#pragma once

#include "BinaryOperator.h"

namespace qv::expr {

// And and Or over two booleans; the right side is evaluated only when the left does not decide.
class LogicalOperator : public BinaryOperator {
    QV_EXPRESSION_KIND(LogicalOperator, BinaryOperator)
    using BinaryOperator::BinaryOperator;

    static const ParameterDescriptions& parameterDescriptions();

    bool hasBooleanValue() const override { return true; }
};

}  // namespace qv::expr
