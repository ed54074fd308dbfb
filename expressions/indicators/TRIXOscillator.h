#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The one-day percentage change of the subject smoothed three times. Periods start at 2: the
// function computes nothing for 1.
class TRIXOscillator final : public TALibFunction {
    QV_EXPRESSION_KIND(TRIXOscillator, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "TRIX"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override { return OptionFromSecondSlot; }
};

}  // namespace qv::expr
