/*
 * Supplies the texts, the parameter list and the option mapping for TA-Lib's T3 function. The
 * parameters are listed in a different order from the library's options, and optionSources()
 * translates between the two.
 */
#include "T3MovingAverage.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(T3MovingAverage);

DescriptionRecord T3MovingAverage::userDescriptionDictionary()
{
    return {QStringLiteral("Triple Exponential Moving Average - T3"),
            {QStringLiteral("T3MovingAverage"), QStringLiteral("T3")},
            {MovingAverageCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Determines the T3 Triple Exponential Moving Average of an expression."),
            QStringLiteral("The T3 moving average applies a generalised double exponential moving average three "
                           "times in a row. The volume factor sets how strongly each pass corrects the lag: 0 gives "
                           "three exponential moving averages in a row, 1 three double exponential moving averages.")};
}

// Slot 0 is the subject, 1 the volume factor, 2 the range of days and 3 the day index;
// optionSources() relies on these positions.
const ParameterDescriptions& T3MovingAverage::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        subjectParameter(QStringLiteral("Subject expression"),
                         QStringLiteral("Expression for which the moving average will be generated.")),
        constantFloatParameter(QStringLiteral("Volume Factor"), 0.0f, 1.0f,
                               QStringLiteral("The volume factor used to calculate the moving average.")),
        periodParameter(QStringLiteral("Range of days"), 2, QStringLiteral("Range of days used in the evaluation.")),
        dayIndexParameter(QStringLiteral("Day index for which the moving average is generated.")),
    };
    return slots;
}

// The library takes the period first and the volume factor second, so slot 2 precedes slot 1. A
// factor of 0.7 and a range of 5 days arrive as 5, 0.7; in slot order the factor would be taken
// for the period.
std::span<const TAOptionSource> T3MovingAverage::optionSources() const
{
    static constexpr TAOptionSource options[] = {TAOptionSource::fromSlot(2), TAOptionSource::fromSlot(1)};
    return options;
}

}  // namespace qv::expr
