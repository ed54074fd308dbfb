/*
 * Defines the DX expression kind and its user-facing description; the arithmetic is TA-Lib's,
 * reached through the function name that the header returns.
 */
#include "DirectionalMovementIndex.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(DirectionalMovementIndex);

DescriptionRecord DirectionalMovementIndex::userDescriptionDictionary()
{
    // With an upward indicator of 30 and a downward one of 10, the result is 100 * 20 / 40 = 50;
    // swapping the two gives 50 again.
    return {QStringLiteral("Directional Movement Index"),
            {QStringLiteral("DMI"), QStringLiteral("DX")},
            {MomentumCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Directional Movement Index."),
            QStringLiteral("The directional movement index measures the strength of a trend, whichever its "
                           "direction: 100 times the difference of the upward and downward directional indicators "
                           "divided by their sum.")};
}

}  // namespace qv::expr
