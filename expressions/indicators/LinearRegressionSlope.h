#pragma once

#include "LinearRegressionFunction.h"

namespace qv::expr {

// The slope of the least-squares line through the subject.
class LinearRegressionSlope final : public LinearRegressionFunction {
    QV_EXPRESSION_KIND(LinearRegressionSlope, LinearRegressionFunction)
    using LinearRegressionFunction::LinearRegressionFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "LINEARREG_SLOPE"; }
};

}  // namespace qv::expr
