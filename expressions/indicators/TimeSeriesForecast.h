#pragma once

#include "LinearRegressionFunction.h"

namespace qv::expr {

// The least-squares line through the subject, continued by one day.
class TimeSeriesForecast final : public LinearRegressionFunction {
    QV_EXPRESSION_KIND(TimeSeriesForecast, LinearRegressionFunction)
    using LinearRegressionFunction::LinearRegressionFunction;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "TSF"; }
};

}  // namespace qv::expr
