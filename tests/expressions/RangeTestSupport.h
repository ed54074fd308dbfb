#pragma once

#include "expressions/Expression.h"
#include "expressions/Number.h"
#include "marketdata/PriceDataSet.h"

#include <QString>
#include <optional>
#include <random>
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

// Parses and type-checks the text and checks the days of data it needs (asked without a day
// index, which the query leaves absent); the tree.
expr::ExpressionPtr expectRequiredDays(const char* text, int32_t first, int32_t last);

// The bits of a float, to compare results exactly (signs of zero included).
uint32_t floatBits(float value);

// A random expression text over the range, crossing and range-logical kinds and the kinds they
// fold, with awkward arguments: runs of no days, ends after the evaluated day, constant subjects,
// divisions that fail. Boolean-valued when asked.
QString randomRangeTreeText(std::mt19937& rng, bool booleanValued);
// A random series of 10 to 40 days with awkward values (zeros of both signs, NaN, huge, tiny).
marketdata::PriceDataSet randomSeries(std::mt19937& rng);

// What evaluating a tree gives: for each value type the root has, the value's exact bits or the
// exception's name and reason, with the dictionary's day index afterwards.
// Without a day, the dictionary has no day index.
QString evaluationOutcome(expr::Expression& e, expr::EvaluationDictionary& dictionary, std::optional<int32_t> day);

}  // namespace qv::test
