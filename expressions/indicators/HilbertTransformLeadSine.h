#pragma once

#include "CycleIndicator.h"

namespace qv::expr {

// The sine of the dominant cycle's phase advanced by 45 degrees: the function's second output.
class HilbertTransformLeadSine final : public CycleIndicator {
    QV_EXPRESSION_KIND(HilbertTransformLeadSine, CycleIndicator)
    using CycleIndicator::CycleIndicator;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "HT_SINE"; }
    int32_t outputIndex() const override { return 1; }
};

}  // namespace qv::expr
