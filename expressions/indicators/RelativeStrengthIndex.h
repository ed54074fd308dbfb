/*
 * Makes TA-Lib's RSI function available as an expression node. The class connects the subject and
 * the period with the function's input and option by slot position, and inherits the evaluation
 * from TALibFunction.
 */
#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The relative strength index of the subject.
class RelativeStrengthIndex final : public TALibFunction {
    QV_EXPRESSION_KIND(RelativeStrengthIndex, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "RSI"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override { return OptionFromSecondSlot; }
};

}  // namespace qv::expr
