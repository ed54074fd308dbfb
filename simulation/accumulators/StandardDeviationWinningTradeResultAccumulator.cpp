/*
 * Gives the winning-trade deviation its class record: the name, the column title, a shared
 * formatter and the factory function.
 */
#include "StandardDeviationWinningTradeResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& StandardDeviationWinningTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StandardDeviationWinningTradeResultAccumulator"), QStringLiteral("% Standard Dev. Win"), sharedFormatter(), &make);
    return cls;
}

}  // namespace qv::sim
