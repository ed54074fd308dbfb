#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The Hilbert-transform cycle measures of a subject: subject, "Day index".
class CycleIndicator : public TALibFunction {
    QV_EXPRESSION_KIND(CycleIndicator, TALibFunction)
    using TALibFunction::TALibFunction;

    static const ParameterDescriptions& parameterDescriptions();
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
};

}  // namespace qv::expr
