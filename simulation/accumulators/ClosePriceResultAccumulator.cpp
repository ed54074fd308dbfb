/*
 * Describes the close price column, formatted as money; the base template reads the price for each
 * day.
 */
#include "ClosePriceResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& ClosePriceResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("ClosePriceResultAccumulator"), QStringLiteral("Close"), ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

}  // namespace qv::sim
