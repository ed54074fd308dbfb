#pragma once

#include "expressions/Expression.h"
#include "marketdata/PriceDataSet.h"

#include <QString>
#include <initializer_list>

namespace qv::test {

struct Bar {
    float open, high, low, close;
    uint32_t volume = 1000;
};

// A set of consecutive days from 2005-01-03 holding the given bars.
marketdata::PriceDataSet priceDataSet(std::initializer_list<Bar> bars, const QString& ticker = QStringLiteral("AAA"));

// Parses and type-checks an expression text; fails the test when it does not parse.
expr::ExpressionPtr parse(const QString& text);

}  // namespace qv::test
