/*
 * Builds the class descriptor of the average loss once, on first use; the computation lies in the
 * base template.
 */
#include "AverageLosingTradeResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& AverageLosingTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("AverageLosingTradeResultAccumulator"), QStringLiteral("% Avg. Loss"), sharedFormatter(), &make);
    return cls;
}

}  // namespace qv::sim
