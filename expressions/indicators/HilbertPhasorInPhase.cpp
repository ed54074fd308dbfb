/*
 * Defines the kind for the first of the two outputs of HT_PHASOR, together with its description.
 */
#include "HilbertPhasorInPhase.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertPhasorInPhase);

DescriptionRecord HilbertPhasorInPhase::userDescriptionDictionary()
{
    // This kind and the quadrature kind name the same TA-Lib function, so what tells them apart is
    // the output index, which only the quadrature class overrides here.
    return {QStringLiteral("Hilbert Transform - Phasor In-Phase Component"),
            {QStringLiteral("PhasorInPhase")},
            {CycleIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the in-phase component of the Hilbert Transform phasor."),
            QStringLiteral("The Hilbert transform turns the subject into a phasor, a rotating pair of components. "
                           "This function gives its in-phase component, the part of the subject that is in step with "
                           "the dominant cycle.")};
}

}  // namespace qv::expr
