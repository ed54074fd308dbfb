#pragma once

#include "NumericRelationship.h"

#include <memory>

namespace qv::expr {

// The first of two numbers is at least the second.
class GreaterOrEqualRelationship : public NumericRelationship {
public:
    static std::shared_ptr<GreaterOrEqualRelationship> relationship();

    // Exactly two numbers are expected; any other count is an internal error.
    bool numbersObeyRelationship(const std::vector<Number>& numbers) const override;
    QString relationshipDescription() const override;
};

}  // namespace qv::expr
