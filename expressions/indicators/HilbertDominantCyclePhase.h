#pragma once

#include "CycleIndicator.h"

namespace qv::expr {

// The phase of the dominant cycle of the subject.
class HilbertDominantCyclePhase final : public CycleIndicator {
    QV_EXPRESSION_KIND(HilbertDominantCyclePhase, CycleIndicator)
    using CycleIndicator::CycleIndicator;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "HT_DCPHASE"; }
};

}  // namespace qv::expr
