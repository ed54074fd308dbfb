/*
 * Sets up the TA-Lib function BBANDS so that one expression can give either band. The sign of the
 * standard deviation argument picks the side, and the result is read from the function's first
 * output, the upper band. The slots are subject 0, deviations 1, range 2 and day index 3.
 */
#include "BollingerBand.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(BollingerBand);

DescriptionRecord BollingerBand::userDescriptionDictionary()
{
    return {QStringLiteral("Bollinger Band"),
            {QStringLiteral("BollingerBand"), QStringLiteral("BBand")},
            {VolatilityCategory, IndicatorCategory},
            QStringLiteral("Calculates the upper or lower Bollinger Band of an expression."),
            QStringLiteral("The Bollinger Band is a function that indicates an approximate limit for trading, based "
                           "on the volatility of an expression over a range of days. Typically you have two "
                           "Bollinger Bands: an upper and a lower. This function can be used to create each. "
                           "Positive values of the standard deviation argument indicate an upper band, and negative "
                           "values are for a lower band.")};
}

const ParameterDescriptions& BollingerBand::parameterDescriptions()
{
    // The limits of the deviation slot are symmetric around zero, since a negative number is what
    // asks for a lower band. The range starts at 2 days, as a single value has no spread.
    static const ParameterDescriptions slots{
        subjectParameter(QStringLiteral("Subject expression"),
                         QStringLiteral("Expression for which the bollinger band will be generated.")),
        floatParameter(
            QStringLiteral("Standard deviation"), -largestRealOption(), largestRealOption(),
            QStringLiteral("The number of standard deviations that the Bollinger Band is above or below the "
                           "expression. The larger this argument, the further the band will lie from the main "
                           "expression. Negative values produce a lower Bollinger Band, and positive values an "
                           "upper band.")),
        periodParameter(QStringLiteral("Range of days"), 2,
                        QStringLiteral("Range of days used in the evaluation of the Bollinger Band.")),
        dayIndexParameter(QStringLiteral("Day index for which the Bollinger Band is generated.")),
    };
    return slots;
}

std::span<const TAOptionSource> BollingerBand::optionSources() const
{
    // BBANDS wants period, deviations up, deviations down and average type, so slot 2 comes before
    // slot 1. Slot 1 serves both deviations. The upper output is average plus number times
    // deviation: with an average of 50, a deviation of 2 and the number -2, it is 50 - 4 = 46,
    // which is the lower band.
    static constexpr TAOptionSource options[] = {TAOptionSource::fromSlot(2), TAOptionSource::fromSlot(1),
                                                 TAOptionSource::fromSlot(1),
                                                 TAOptionSource::fixedValue(SimpleMovingAverageType)};
    return options;
}

}  // namespace qv::expr
