/*
 * Makes TA-Lib's T3 function available as an expression node. The subject is in the first slot;
 * the options need a mapping of their own, as they are not in slot order.
 */
#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The T3 moving average of the subject.
class T3MovingAverage final : public TALibFunction {
    QV_EXPRESSION_KIND(T3MovingAverage, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "T3"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override;
};

}  // namespace qv::expr
