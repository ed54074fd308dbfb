/*
 * Supplies the catalogue text of the least-squares forecast and declares no argument slots of its
 * own beside the base class.
 */
#include "TimeSeriesForecast.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TimeSeriesForecast);

// For a subject of 1, 2, 3 over three days the fitted line continues to 4.
DescriptionRecord TimeSeriesForecast::userDescriptionDictionary()
{
    return {QStringLiteral("Time Series Forecast"),
            {QStringLiteral("TimeSeriesForecast"), QStringLiteral("TSF")},
            {StatisticalCategory, IndicatorCategory},
            QStringLiteral("Uses a linear regression to predict the value of an expression in the next time period."),
            QStringLiteral("Fits a straight line by least squares to the subject over the range of days and "
                           "continues it by one day: the forecast of the subject for the day after the range.")};
}

}  // namespace qv::expr
