/*
 * Defines the kind for the second output of HT_PHASOR, together with its description.
 */
#include "HilbertPhasorQuadrature.h"

#include "expressions/ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(HilbertPhasorQuadrature);

DescriptionRecord HilbertPhasorQuadrature::userDescriptionDictionary()
{
    // The header's output index of 1 counts from zero and is what selects this component; without
    // that override the class would name the same function as the in-phase kind and nothing more.
    return {QStringLiteral("Hilbert Transform - Phasor Quadrature Component"),
            {QStringLiteral("PhasorQuadrature")},
            {CycleIndicatorCategory, IndicatorCategory, AdvancedCategory},
            QStringLiteral("Calculates the quadrature component of the Hilbert Transform phasor."),
            QStringLiteral("The Hilbert transform turns the subject into a phasor, a rotating pair of components. "
                           "This function gives its quadrature component, the part that runs a quarter of a cycle "
                           "ahead of the in-phase component.")};
}

}  // namespace qv::expr
