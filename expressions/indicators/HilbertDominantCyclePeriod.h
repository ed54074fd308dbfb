#pragma once

#include "CycleIndicator.h"

namespace qv::expr {

// The period of the dominant cycle of the subject.
class HilbertDominantCyclePeriod final : public CycleIndicator {
    QV_EXPRESSION_KIND(HilbertDominantCyclePeriod, CycleIndicator)
    using CycleIndicator::CycleIndicator;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "HT_DCPERIOD"; }
};

}  // namespace qv::expr
