#pragma once

#include "expressions/Number.h"
#include "marketdata/PriceDataSet.h"

#include <QString>
#include <vector>

namespace qv::test {

// One day's bar of a hand-made series; high and low default to the close.
struct Bar {
    float close = 0.0f;
    float open = 0.0f;
    uint32_t volume = 1000;
};

// Consecutive days from 2020-01-01, oldest first.
marketdata::PriceDataSet barSet(const std::vector<Bar>& bars);
marketdata::PriceDataSet closeSet(const std::vector<float>& closes);

// Parses, type-checks, value-checks for the day and evaluates for the day; the value of the
// tree's most specific type. Failed checks are test failures.
expr::Number evaluateText(const QString& text, const marketdata::PriceDataSet& set, int32_t day);

// The bits of a float, to compare results exactly (signs of zero included).
uint32_t floatBits(float value);

}  // namespace qv::test
