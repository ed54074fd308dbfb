/*
 * Supplies the texts and the parameter list of the on balance volume node, and defines its kind.
 * The evaluation itself is inherited from TALibFunction, which calls the library's OBV function.
 */
#include "OnBalanceVolume.h"

#include "TALibSlots.h"
#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(OnBalanceVolume);

DescriptionRecord OnBalanceVolume::userDescriptionDictionary()
{
    return {QStringLiteral("On Balance Volume"),
            {QStringLiteral("OnBalanceVolume"), QStringLiteral("OBV")},
            {VolumeIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the On Balance Volume."),
            QStringLiteral("The On Balance Volume is a volume adjusted according to the upward and downward "
                           "movements of the subject expression. If the subject expression increases, the volume for "
                           "that time period is added to the On Balance Volume. If the subject expression decreases, "
                           "the volume is subtracted from the On Balance Volume.")};
}

// There is no period among the slots, since the sum runs over the whole history instead of a
// window. The subject has to stay in front, where the class looks for it through
// SubjectInFirstSlot.
const ParameterDescriptions& OnBalanceVolume::parameterDescriptions()
{
    static const ParameterDescriptions slots =
        subjectAndDayIndexSlots(QStringLiteral("Expression for which the indicator is calculated."),
                                QStringLiteral("Day index for which the expression is generated."));
    return slots;
}

}  // namespace qv::expr
