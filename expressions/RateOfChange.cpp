/*
 * Defines the kind that measures a subject's absolute change over a run of days, and gives the
 * names, categories and texts that describe it to users. The header holds the formula: a subject
 * going from 40 on the first day to 50 on the last gives 10, where a percentage would be 25.
 */
#include "RateOfChange.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(RateOfChange);

DescriptionRecord RateOfChange::userDescriptionDictionary()
{
    return {QStringLiteral("Rate of Change (ROC)"),
            {QStringLiteral("RateOfChange"), QStringLiteral("ROC")},
            {MomentumCategory, IndicatorCategory},
            QStringLiteral("Determines the Rate-Of-Change (ROC) of an expression."),
            QStringLiteral("The Rate-Of-Change (ROC) indicator is a measure of how an expression changes "
                           "over a range of days. This is in terms of absolute change in the expression, "
                           "not percentage change. It is similar to the PercentRateOfChange and Momentum "
                           "indicators. The RateOfChange would normally be calculated for the close price, "
                           "but here it can be applied to any float or integer valued expression.")};
}

}  // namespace qv::expr
