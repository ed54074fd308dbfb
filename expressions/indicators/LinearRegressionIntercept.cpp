/*
 * Defines the kind that gives the starting point of the fitted line, with its description.
 */
#include "LinearRegressionIntercept.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LinearRegressionIntercept);

DescriptionRecord LinearRegressionIntercept::userDescriptionDictionary()
{
    // The vertical axis stands at the first day of the range, so the value moves with the
    // evaluation day. For 1, 3, 2 it is 2 - 0.5 = 1.5.
    return {QStringLiteral("Linear Regression Intercept"),
            {QStringLiteral("LinearRegressionIntercept"), QStringLiteral("LinRegIntercept")},
            {StatisticalCategory, IndicatorCategory},
            QStringLiteral("Calculates the intercept of linear regression line with the vertical axis at the "
                           "beginning of the time period."),
            QStringLiteral("Fits a straight line by least squares to the subject over the range of days and gives "
                           "the value of that line on the first day of the range.")};
}

}  // namespace qv::expr
