#pragma once

#include "LinearRegressionFunction.h"

namespace qv::expr {

// The least-squares line through the subject, on the first day of the range.
class LinearRegressionIntercept final : public LinearRegressionFunction {
    QV_EXPRESSION_KIND(LinearRegressionIntercept, LinearRegressionFunction)
    using LinearRegressionFunction::LinearRegressionFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "LINEARREG_INTERCEPT"; }
};

}  // namespace qv::expr
