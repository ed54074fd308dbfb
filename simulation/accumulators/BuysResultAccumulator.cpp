/*
 * Builds the descriptor for the count of buys, shown as an integer, once on first use.
 */
#include "BuysResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& BuysResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("BuysResultAccumulator"), QStringLiteral("Buys"), ResultFormatter::make(ResultFormatter::Kind::Integer), &make);
    return cls;
}

}  // namespace qv::sim
