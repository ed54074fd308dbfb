/*
 * Declares an indicator that TA-Lib computes from highs, lows and closes, with the range of days
 * as its one setting.
 */
#pragma once

#include "TALibFunction.h"

namespace qv::expr {

// The commodity channel index; ranges start at 5 days.
class CommodityChannelIndex final : public TALibFunction {
    QV_EXPRESSION_KIND(CommodityChannelIndex, TALibFunction)
    using TALibFunction::TALibFunction;

    static DescriptionRecord userDescriptionDictionary();
    static const ParameterDescriptions& parameterDescriptions();
    const char* TALibFunctionName() const override { return "CCI"; }
    // Passes the range from the first slot; the day index is not a CCI option.
    std::span<const TAOptionSource> optionSources() const override { return OptionFromFirstSlot; }
};

}  // namespace qv::expr
