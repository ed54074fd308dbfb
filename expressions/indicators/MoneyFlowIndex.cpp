/*
 * Defines the money flow index kind, its description and its parameter slots.
 */
#include "MoneyFlowIndex.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MoneyFlowIndex);

DescriptionRecord MoneyFlowIndex::userDescriptionDictionary()
{
    // With 300 flowing in and 100 flowing out over the range, the index is 100 * 300 / 400 = 75.
    return {QStringLiteral("Money Flow Index"),
            {QStringLiteral("MoneyFlowIndex"), QStringLiteral("MFI")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Money Flow Index."),
            QStringLiteral("The money flow index is a relative strength index weighted by volume: the typical price "
                           "times the volume counts as money flowing in on days the typical price rose and as "
                           "flowing out on days it fell. It lies between 0 and 100.")};
}

const ParameterDescriptions& MoneyFlowIndex::parameterDescriptions()
{
    // Unlike the regression slots, these include no subject expression, as the index works on the
    // day's prices and volume. The static is built once and returned by reference.
    static const ParameterDescriptions slots =
        periodSlots(2, QStringLiteral("Day index for which the function is generated."));
    return slots;
}

}  // namespace qv::expr
