/*
 * Declares an indicator that TA-Lib computes from the highs, lows and closes of the price data, so
 * it names no subject slot.
 */
#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The smoothed true range.
class AverageTrueRange final : public TALibFunction {
    QV_EXPRESSION_KIND(AverageTrueRange, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "ATR"; }
    // The range of days is in the first slot and is the one option ATR takes.
    std::span<const TAOptionSource> optionSources() const override { return OptionFromFirstSlot; }
};

}  // namespace qv::expr
