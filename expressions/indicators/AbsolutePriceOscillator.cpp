/*
 * Sets up the TA-Lib function APO for a subject expression with two periods. The slots are subject
 * 0, fast period 1, slow period 2 and day index 3. The relationship and the option list refer to
 * the periods by these positions, so a change in slot order has to be carried into both.
 */
#include "AbsolutePriceOscillator.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(AbsolutePriceOscillator);

DescriptionRecord AbsolutePriceOscillator::userDescriptionDictionary()
{
    return {QStringLiteral("Absolute Price Oscillator"),
            {QStringLiteral("AbsPriceOscillator"), QStringLiteral("APO")},
            {MomentumCategory, IndicatorCategory},
            QStringLiteral("Calculates the Absolute Price Oscillator."),
            QStringLiteral("The absolute price oscillator is the difference between a fast and a slow simple moving "
                           "average of the subject: positive while the recent values lie above the longer-term ones.")};
}

const ParameterDescriptions& AbsolutePriceOscillator::parameterDescriptions()
{
    static const ParameterDescriptions slots = [] {
        // The shared helper supplies the fast period first and the slow one second; they follow
        // the subject and so land in slots 1 and 2.
        const ParameterDescriptions periods = fastAndSlowPeriodParameters();
        return ParameterDescriptions{
            subjectParameter(QStringLiteral("Subject expression"),
                             QStringLiteral("Expression for which the Average Price Oscillator is calculated.")),
            periods[0], periods[1],
            dayIndexParameter(QStringLiteral("Day index for which the expression is generated."))};
    }();
    return slots;
}

const ParameterRelationships& AbsolutePriceOscillator::parameterRelationships()
{
    // Ties slot 2 to slot 1: the slow period must be at least as long as the fast one, so 12 and
    // 26 fit and 26 and 12 do not.
    static const ParameterRelationships relationships{atLeastRelationship(2, 1)};
    return relationships;
}

std::span<const TAOptionSource> AbsolutePriceOscillator::optionSources() const
{
    // APO takes its options in the order fast period, slow period, average type. The type has no
    // slot and stays fixed. Static storage keeps the returned span valid after the call.
    static constexpr TAOptionSource options[] = {TAOptionSource::fromSlot(1), TAOptionSource::fromSlot(2),
                                                 TAOptionSource::fixedValue(SimpleMovingAverageType)};
    return options;
}

}  // namespace qv::expr
