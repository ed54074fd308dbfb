#pragma once

#include "DataSetExpression.h"

namespace qv::expr {

// A float price field of the entry of a day.
class PriceExpression : public DataSetExpression {
    QV_EXPRESSION_KIND(PriceExpression, DataSetExpression)
    using DataSetExpression::DataSetExpression;

    bool hasFloatValue() const override { return true; }
    bool isConstant() const override { return false; }
};

}  // namespace qv::expr
