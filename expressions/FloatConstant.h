/*
 * A literal holding one float, set at construction and not changed by its methods.
 */
#pragma once

#include "Literal.h"

namespace qv::expr {

class FloatConstant final : public Literal {
    QV_EXPRESSION_KIND(FloatConstant, Literal)

    explicit FloatConstant(float value) : value_(value) {}

    static int32_t numericType() { return FloatType; }
    static DescriptionRecord userDescriptionDictionary();

    // Only the float value is overridden; asking for an integer or boolean raises in Literal.
    bool hasFloatValue() const override { return true; }
    float floatValue() const override { return value_; }

private:
    float value_;
};

}  // namespace qv::expr
