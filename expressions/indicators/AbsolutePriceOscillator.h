#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The fast simple moving average of the subject minus the slow one.
class AbsolutePriceOscillator final : public TALibFunction {
    QV_EXPRESSION_KIND(AbsolutePriceOscillator, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    static const ParameterRelationships& parameterRelationships();
    const char* TALibFunctionName() const override { return "APO"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override;
};

}  // namespace qv::expr
