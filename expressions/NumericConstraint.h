#pragma once

#include "Number.h"

#include <QString>

namespace qv::expr {

// A condition on one argument value, tested on every evaluated day.
class NumericConstraint {
public:
    virtual ~NumericConstraint() = default;
    // Shown in the expression library.
    virtual QString constraintDescription() const = 0;
    virtual bool numberIsConstrained(const Number& number) const = 0;
};

}  // namespace qv::expr
