#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The accumulation/distribution line, computed from the first day of the price data on.
class ChaikinAD final : public TALibFunction {
    QV_EXPRESSION_KIND(ChaikinAD, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "AD"; }

protected:
    bool readsWholeHistory() const override { return true; }
};

}  // namespace qv::expr
