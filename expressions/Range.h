#pragma once

#include "Number.h"
#include "NumericConstraint.h"

#include <memory>

namespace qv::expr {

// An interval of numbers; each bound may or may not belong to it.
class Range : public NumericConstraint {
public:
    Range(Number lowerBound, Number upperBound, bool includesLowerBound, bool includesUpperBound);

    // Intervals that include both bounds.
    static std::shared_ptr<Range> intRangeWithLowerBound(int32_t lower, int32_t upper);
    static std::shared_ptr<Range> floatRangeWithLowerBound(float lower, float upper);
    static std::shared_ptr<Range> rangeWithLowerBound(Number lower, Number upper,
                                                      bool includesLowerBound,
                                                      bool includesUpperBound);

    const Number& lowerBound() const { return lowerBound_; }
    const Number& upperBound() const { return upperBound_; }
    bool includesLowerBound() const { return includesLower_; }
    bool includesUpperBound() const { return includesUpper_; }

    bool numberIsConstrained(const Number& number) const override;
    // "lower to upper"; the inclusion flags are not shown.
    QString constraintDescription() const override;
    // Interval notation, such as "[2, 100000]".
    QString description() const;

private:
    Number lowerBound_;
    Number upperBound_;
    bool includesLower_;
    bool includesUpper_;
};

}  // namespace qv::expr
