/*
 * Describes the ultimate oscillator: its catalogue text, three periods with a day index, the order
 * the periods must keep, and the options handed to the library. The slot numbers tie these
 * together, so moving a slot means changing the relationships and the option sources as well.
 */
#include "UltimateOscillator.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(UltimateOscillator);

// The weights 4, 2 and 1 add up to 7: ratios of 0.5, 0.4 and 0.7 give 100 * (2 + 0.8 + 0.7) / 7 =
// 50.
DescriptionRecord UltimateOscillator::userDescriptionDictionary()
{
    return {QStringLiteral("Ultimate Oscillator"),
            {QStringLiteral("UltimateOscillator"), QStringLiteral("UltOsc")},
            {IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Ultimate Oscillator."),
            QStringLiteral("The ultimate oscillator averages the buying pressure (the close above the day's true "
                           "low) relative to the true range over three time periods, weighting the shortest four "
                           "times and the middle one twice. It lies between 0 and 100.")};
}

const ParameterDescriptions& UltimateOscillator::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        periodParameter(QStringLiteral("First Time Period"), 1,
                        QStringLiteral("The period of the first oscillator, which is the shortest.")),
        periodParameter(QStringLiteral("Second Time Period"), 1,
                        QStringLiteral("The period of the second oscillator.")),
        periodParameter(QStringLiteral("Third Time Period"), 1,
                        QStringLiteral("The period of the third oscillator, which is the longest.")),
        dayIndexParameter(QStringLiteral("Day index for which the expression is generated."),
                          QStringLiteral("Day Index")),
    };
    return slots;
}

const ParameterRelationships& UltimateOscillator::parameterRelationships()
{
    // Each pair reads (later, earlier). Periods 7, 14, 28 and 7, 7, 7 satisfy both; 14, 7, 28
    // breaks the first.
    static const ParameterRelationships relationships{atLeastRelationship(1, 0), atLeastRelationship(2, 1)};
    return relationships;
}

std::span<const TAOptionSource> UltimateOscillator::optionSources() const
{
    // The array is static because the returned span only points to it and must outlive the call.
    static constexpr TAOptionSource options[] = {TAOptionSource::fromSlot(0), TAOptionSource::fromSlot(1),
                                                 TAOptionSource::fromSlot(2)};
    return options;
}

}  // namespace qv::expr
