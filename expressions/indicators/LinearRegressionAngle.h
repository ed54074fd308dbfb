#pragma once

#include "LinearRegressionFunction.h"

namespace qv::expr {

// The angle of the least-squares line through the subject, in degrees.
class LinearRegressionAngle final : public LinearRegressionFunction {
    QV_EXPRESSION_KIND(LinearRegressionAngle, LinearRegressionFunction)
    using LinearRegressionFunction::LinearRegressionFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "LINEARREG_ANGLE"; }
};

}  // namespace qv::expr
