/*
 * Describes the low price column, formatted as money; the value comes from the base template at
 * each day's end.
 */
#include "LowPriceResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& LowPriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("LowPriceResultAccumulator"), QStringLiteral("Low"), ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

}  // namespace qv::sim
