/*
 * Describes the high price column, formatted as money; reading the day's entry is left to the base
 * template.
 */
#include "HighPriceResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& HighPriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("HighPriceResultAccumulator"), QStringLiteral("High"), ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

}  // namespace qv::sim
