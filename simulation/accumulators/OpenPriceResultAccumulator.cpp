/*
 * Describes the open price column, formatted as money; the base template takes the price from the
 * day's entry.
 */
#include "OpenPriceResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& OpenPriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("OpenPriceResultAccumulator"), QStringLiteral("Open"), ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

}  // namespace qv::sim
