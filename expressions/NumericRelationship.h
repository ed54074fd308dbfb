#pragma once

#include "Number.h"

#include <QString>
#include <vector>

namespace qv::expr {

// A condition that several argument values must meet together.
class NumericRelationship {
public:
    virtual ~NumericRelationship() = default;
    // Shown in the expression library.
    virtual QString relationshipDescription() const = 0;
    virtual bool numbersObeyRelationship(const std::vector<Number>& numbers) const = 0;
};

}  // namespace qv::expr
