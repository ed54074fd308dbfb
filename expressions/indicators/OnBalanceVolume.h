#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The running sum of the volumes of the days the subject rose, less those of the days it fell,
// from the first day of the price data on; integer-valued.
class OnBalanceVolume final : public TALibFunction {
    QV_EXPRESSION_KIND(OnBalanceVolume, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "OBV"; }
    bool hasIntegerValue() const override { return true; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }

protected:
    bool readsWholeHistory() const override { return true; }
};

}  // namespace qv::expr
