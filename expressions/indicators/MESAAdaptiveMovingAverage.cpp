/*
 * Supplies the slots and option mapping that the MAMA and FAMA kinds share.
 */
#include "MESAAdaptiveMovingAverage.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(MESAAdaptiveMovingAverage);

const ParameterDescriptions& MESAAdaptiveMovingAverage::parameterDescriptions()
{
    // Positions matter: the subject is slot 0, the fast limit 1, the slow limit 2 and the day
    // index 3. Reordering them would break optionSources and subjectSlots.
    static const ParameterDescriptions slots{
        subjectParameter(QStringLiteral("Subject expression"),
                         QStringLiteral("Expression for which the moving average will be generated.")),
        constantFloatParameter(QStringLiteral("Fast limit"), 0.02f, 0.98f,
                               QStringLiteral("Upper limit used in the adaptive algorithm.")),
        constantFloatParameter(QStringLiteral("Slow limit"), 0.02f, 0.98f,
                               QStringLiteral("Lower limit used in the adaptive algorithm.")),
        dayIndexParameter(QStringLiteral("Day index for which the moving average is generated.")),
    };
    return slots;
}

std::span<const TAOptionSource> MESAAdaptiveMovingAverage::optionSources() const
{
    // TA-Lib's MAMA takes the fast limit before the slow one, so this order is fixed. The array is
    // static because the returned span only points to it.
    static constexpr TAOptionSource limits[] = {TAOptionSource::fromSlot(1), TAOptionSource::fromSlot(2)};
    return limits;
}

}  // namespace qv::expr
