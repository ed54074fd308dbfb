/*
 * Supplies the catalogue text of the triangular moving average; the header adds the library
 * function's name to what the moving average base provides.
 */
#include "TriangularMovingAverage.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TriangularMovingAverage);

// Over five days the weights are 1, 2, 3, 2, 1, divided by 9; over four days they are 1, 2, 2, 1,
// divided by 6.
DescriptionRecord TriangularMovingAverage::userDescriptionDictionary()
{
    return {QStringLiteral("Triangular Moving Average"),
            {QStringLiteral("TriMovingAverage"), QStringLiteral("TRIMA")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the Triangular Moving Average of an expression."),
            QStringLiteral("The triangular moving average is a simple moving average of a simple moving average, so "
                           "the days in the middle of the range of days weigh the most and the weights fall off "
                           "linearly toward both ends of the range.")};
}

}  // namespace qv::expr
