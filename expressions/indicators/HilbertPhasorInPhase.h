#pragma once

#include "CycleIndicator.h"

namespace qv::expr {

// The in-phase component of the phasor of the subject.
class HilbertPhasorInPhase final : public CycleIndicator {
    QV_EXPRESSION_KIND(HilbertPhasorInPhase, CycleIndicator)
    using CycleIndicator::CycleIndicator;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "HT_PHASOR"; }
};

}  // namespace qv::expr
