/*
 * A literal holding one boolean, set at construction and without a setter, which it returns
 * without needing a dictionary or a day.
 */
#pragma once

#include "Literal.h"

namespace qv::expr {

class BooleanConstant final : public Literal {
    QV_EXPRESSION_KIND(BooleanConstant, Literal)

    explicit BooleanConstant(bool value) : value_(value) {}

    static int32_t numericType() { return BooleanType; }
    static DescriptionRecord userDescriptionDictionary();

    bool hasBooleanValue() const override { return true; }
    bool booleanValue() const override { return value_; }

private:
    bool value_;
};

}  // namespace qv::expr
