#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// A Bollinger band of the subject: its simple moving average plus the given number of standard
// deviations (below the average when negative). The number need not be constant; it is checked
// on every day against what the library accepts.
class BollingerBand final : public TALibFunction {
    QV_EXPRESSION_KIND(BollingerBand, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "BBANDS"; }
    std::span<const int32_t> subjectSlots() const override { return SubjectInFirstSlot; }
    std::span<const TAOptionSource> optionSources() const override;
};

}  // namespace qv::expr
