#pragma once

#include "CycleIndicator.h"

namespace qv::expr {

// The quadrature component of the phasor of the subject: the function's second output.
class HilbertPhasorQuadrature final : public CycleIndicator {
    QV_EXPRESSION_KIND(HilbertPhasorQuadrature, CycleIndicator)
    using CycleIndicator::CycleIndicator;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "HT_PHASOR"; }
    int32_t outputIndex() const override { return 1; }
};

}  // namespace qv::expr
