#pragma once

#include "CycleIndicator.h"

namespace qv::expr {

// The sine of the dominant cycle's phase.
class HilbertTransformSine final : public CycleIndicator {
    QV_EXPRESSION_KIND(HilbertTransformSine, CycleIndicator)
    using CycleIndicator::CycleIndicator;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "HT_SINE"; }
};

}  // namespace qv::expr
