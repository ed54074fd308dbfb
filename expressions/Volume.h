#pragma once

#include "DataSetExpression.h"

namespace qv::expr {

// The traded volume of a day. The integer value stops at the largest 32-bit integer; the float
// value is the whole count.
class Volume final : public DataSetExpression {
    QV_EXPRESSION_KIND(Volume, DataSetExpression)
    using DataSetExpression::DataSetExpression;

    static DescriptionRecord userDescriptionDictionary();

    bool hasIntegerValue() const override { return true; }
    bool hasFloatValue() const override { return true; }
    bool isConstant() const override { return false; }
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
};

}  // namespace qv::expr
