/*
 * Defines the kind that gives the fitted line's inclination, with its description.
 */
#include "LinearRegressionAngle.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(LinearRegressionAngle);

DescriptionRecord LinearRegressionAngle::userDescriptionDictionary()
{
    // This is the arctangent of the slope, so a slope of 0.5 gives about 26.6 degrees. Rescaling
    // the subject therefore changes the angle, though not in proportion.
    return {QStringLiteral("Linear Regression Angle"),
            {QStringLiteral("LinearRegressionAngle"), QStringLiteral("LinRegAngle")},
            {StatisticalCategory, IndicatorCategory},
            QStringLiteral("Calculates the angle (degrees) made by the linear regression line."),
            QStringLiteral("Fits a straight line by least squares to the subject over the range of days and gives "
                           "the angle of that line in degrees, taking one day and one unit of the subject as the "
                           "same length.")};
}

}  // namespace qv::expr
