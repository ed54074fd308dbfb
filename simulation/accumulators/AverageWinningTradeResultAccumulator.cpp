/*
 * Supplies the single descriptor of the average win, with the shared formatter; the base template
 * does the computation.
 */
#include "AverageWinningTradeResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& AverageWinningTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("AverageWinningTradeResultAccumulator"), QStringLiteral("% Avg. Win"), sharedFormatter(), &make);
    return cls;
}

}  // namespace qv::sim
