/*
 * Supplies the texts, the parameter list and the option mapping for TA-Lib's SAR function. The
 * mapping refers to parameters by position, so optionSources() and parameterDescriptions() must be
 * changed together.
 */
#include "ParabolicSAR.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(ParabolicSAR);

DescriptionRecord ParabolicSAR::userDescriptionDictionary()
{
    return {QStringLiteral("Parabolic SAR"),
            {QStringLiteral("ParabolicSAR"), QStringLiteral("SAR")},
            {IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Parabolic SAR (Stop-And-Reversal)."),
            QStringLiteral("The parabolic stop and reversal trails the price: below the lows while prices rise, "
                           "above the highs while they fall. Each day it moves toward the extreme price of the trend "
                           "by the acceleration, which grows by the acceleration step with every new extreme up to "
                           "the maximum; when the price crosses it, the trend reverses. It is computed from the "
                           "first day of the price data on.")};
}

// The order fixes the slot numbers: 0 is the acceleration step, 1 the maximum and 2 the day index.
// The lower bound of 1e-10 keeps both steps above zero.
const ParameterDescriptions& ParabolicSAR::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        constantFloatParameter(QStringLiteral("Acceleration Step"), 1e-10f, largestRealOption(),
                               QStringLiteral("The step used for the acceleration.")),
        constantFloatParameter(QStringLiteral("Maximum Acceleration Step"), 1e-10f, largestRealOption(),
                               QStringLiteral("The maximum acceleration step allowed.")),
        dayIndexParameter(QStringLiteral("Day index for which the expression is generated.")),
    };
    return slots;
}

// Slots 0 and 1 go to the library as its first and second option, the order in which SAR takes
// acceleration and maximum. The array is static because the returned span does not own its
// elements.
std::span<const TAOptionSource> ParabolicSAR::optionSources() const
{
    static constexpr TAOptionSource options[] = {TAOptionSource::fromSlot(0), TAOptionSource::fromSlot(1)};
    return options;
}

}  // namespace qv::expr
