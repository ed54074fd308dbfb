/*
 * Binds the subject in the first slot to TA-Lib's HT_TRENDLINE.
 */
#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The instantaneous trendline of the subject.
class HilbertTrendline final : public TALibFunction {
    QV_EXPRESSION_KIND(HilbertTrendline, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "HT_TRENDLINE"; }
    // Must agree with the slot order built in parameterDescriptions; moving the subject there
    // means changing the span here too.
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
};

}  // namespace qv::expr
