/*
 * Defines the kind that gives the end point of the fitted line, with its description.
 */
#include "LinearRegression.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LinearRegression);

DescriptionRecord LinearRegression::userDescriptionDictionary()
{
    // For 1, 3, 2 the fitted line has slope 0.5 and passes through the mean 2 on the middle day,
    // so the result is 2.5.
    return {QStringLiteral("Linear Regression"),
            {QStringLiteral("LinearRegression"), QStringLiteral("LinReg")},
            {StatisticalCategory, IndicatorCategory},
            QStringLiteral("Calculates the value of the linear regression of an expression on the evaluation day."),
            QStringLiteral("Fits a straight line by least squares to the subject over the range of days and gives "
                           "the value of that line on the last day of the range.")};
}

}  // namespace qv::expr
