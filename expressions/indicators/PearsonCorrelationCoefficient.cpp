/*
 * Supplies the texts, the parameter list and the slot mappings for TA-Lib's CORREL function. The
 * two subjects and the period are found by position, so the mappings must follow every change to
 * the order of the parameters.
 */
#include "PearsonCorrelationCoefficient.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(PearsonCorrelationCoefficient);

DescriptionRecord PearsonCorrelationCoefficient::userDescriptionDictionary()
{
    return {QStringLiteral("Pearson's Correlation Coefficient"),
            {QStringLiteral("PearsonCorrelation"), QStringLiteral("PCorrel")},
            {StatisticalCategory, AdvancedCategory},
            QStringLiteral("Calculates Pearson's Correlation Coefficient."),
            QStringLiteral("Pearson's correlation coefficient of two subjects over the time period: 1 when they rise "
                           "and fall together in proportion, -1 when one falls as the other rises, and near 0 when "
                           "their movements are unrelated.")};
}

// Slots 0 and 1 hold the subjects, 2 the period and 3 the day index.
const ParameterDescriptions& PearsonCorrelationCoefficient::parameterDescriptions()
{
    static const ParameterDescriptions slots{
        subjectParameter(QStringLiteral("First subject expression"),
                         QStringLiteral("The first expression for which the correlation is calculated.")),
        subjectParameter(QStringLiteral("Second subject expression"),
                         QStringLiteral("The second expression for which the correlation is calculated.")),
        periodParameter(QStringLiteral("Time Period"), 1,
                        QStringLiteral("Time period for which the expression is generated.")),
        dayIndexParameter(QStringLiteral("Day index for which the expression is generated.")),
    };
    return slots;
}

// Both subjects are named, as the function has two real inputs; setInputData() raises if the
// number of slots and the number of inputs differ.
std::span<const int32_t> PearsonCorrelationCoefficient::subjectSlots() const
{
    static constexpr int32_t subjects[] = {0, 1};
    return subjects;
}

// The period comes after two subjects here, hence slot 2. The static array outlives the span that
// refers to it.
std::span<const TAOptionSource> PearsonCorrelationCoefficient::optionSources() const
{
    static constexpr TAOptionSource options[] = {TAOptionSource::fromSlot(2)};
    return options;
}

}  // namespace qv::expr
