/*
 * Sets up the TA-Lib function ADOSC, which works on the price data and volume. Without a subject,
 * the fast period is slot 0, the slow period slot 1 and the day index slot 2.
 */
#include "ChaikinADOscillator.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(ChaikinADOscillator);

DescriptionRecord ChaikinADOscillator::userDescriptionDictionary()
{
    return {QStringLiteral("Chaikin A/D Oscillator"),
            {QStringLiteral("ADOscillator"), QStringLiteral("ADOsc")},
            {VolumeIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the Chaikin Accumulation/Distribution (A/D) Oscillator."),
            QStringLiteral("The Chaikin oscillator is the difference between a fast and a slow exponential moving "
                           "average of the accumulation/distribution line: it shows the momentum of the flow of "
                           "volume into or out of the stock.")};
}

const ParameterDescriptions& ChaikinADOscillator::parameterDescriptions()
{
    static const ParameterDescriptions slots = [] {
        // A modifiable copy of the shared pair, so that the day index can be appended after both
        // periods.
        ParameterDescriptions periods = fastAndSlowPeriodParameters();
        periods.push_back(dayIndexParameter(QStringLiteral("Day index for which the expression is generated.")));
        return periods;
    }();
    return slots;
}

const ParameterRelationships& ChaikinADOscillator::parameterRelationships()
{
    // The slow period must not be shorter than the fast one. The positions are one lower than in
    // an indicator whose first slot is a subject.
    static const ParameterRelationships relationships{atLeastRelationship(1, 0)};
    return relationships;
}

std::span<const TAOptionSource> ChaikinADOscillator::optionSources() const
{
    // ADOSC takes the fast period before the slow one and has no average type, as its averages are
    // exponential.
    static constexpr TAOptionSource options[] = {TAOptionSource::fromSlot(0), TAOptionSource::fromSlot(1)};
    return options;
}

}  // namespace qv::expr
