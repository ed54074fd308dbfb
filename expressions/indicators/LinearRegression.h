#pragma once

#include "LinearRegressionFunction.h"

namespace qv::expr {

// The least-squares line through the subject, on the last day of the range.
class LinearRegression final : public LinearRegressionFunction {
    QV_EXPRESSION_KIND(LinearRegression, LinearRegressionFunction)
    using LinearRegressionFunction::LinearRegressionFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "LINEARREG"; }
};

}  // namespace qv::expr
