/*
 * Defines the kind that gives the fitted line's daily change, with its description.
 */
#include "LinearRegressionSlope.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LinearRegressionSlope);

DescriptionRecord LinearRegressionSlope::userDescriptionDictionary()
{
    // The unit is that of the subject per day, negative for a falling line. For 1, 3, 2 the slope
    // is (2 - 1) / 2 = 0.5.
    return {QStringLiteral("Linear Regression Slope"),
            {QStringLiteral("LinearRegressionSlope"), QStringLiteral("LinRegSlope")},
            {StatisticalCategory, IndicatorCategory},
            QStringLiteral("Calculates the value of the slope of the linear regression."),
            QStringLiteral("Fits a straight line by least squares to the subject over the range of days and gives "
                           "its slope: the change of the line from one day to the next.")};
}

}  // namespace qv::expr
