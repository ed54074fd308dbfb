/*
 * Defines the one shared descriptor of the sales count; the counting itself is inherited from the
 * base template.
 */
#include "SellsResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& SellsResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("SellsResultAccumulator"), QStringLiteral("Sells"), ResultFormatter::make(ResultFormatter::Kind::Integer), &make);
    return cls;
}

}  // namespace qv::sim
