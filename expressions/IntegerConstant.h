/*
 * A literal holding one 32-bit integer, readable as an integer or a float.
 */
#pragma once

#include "Literal.h"

namespace qv::expr {

class IntegerConstant final : public Literal {
    QV_EXPRESSION_KIND(IntegerConstant, Literal)

    explicit IntegerConstant(int32_t value) : value_(value) {}

    static int32_t numericType() { return IntegerType; }
    static DescriptionRecord userDescriptionDictionary();

    bool hasFloatValue() const override { return true; }
    bool hasIntegerValue() const override { return true; }
    // A float holds integers exactly only up to 2^24 in magnitude; 16777217 comes back as
    // 16777216.
    float floatValue() const override { return static_cast<float>(value_); }
    int32_t integerValue() const override { return value_; }

private:
    int32_t value_;
};

}  // namespace qv::expr
