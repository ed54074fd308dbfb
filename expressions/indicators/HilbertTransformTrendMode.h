#pragma once

#include "CycleIndicator.h"

namespace qv::expr {

// Whether the subject trends (1) or follows its cycle (0); an integer.
class HilbertTransformTrendMode final : public CycleIndicator {
    QV_EXPRESSION_KIND(HilbertTransformTrendMode, CycleIndicator)
    using CycleIndicator::CycleIndicator;

    static DescriptionRecord userDescriptionDictionary();
    const char* TALibFunctionName() const override { return "HT_TRENDMODE"; }
    bool hasIntegerValue() const override { return true; }
};

}  // namespace qv::expr
