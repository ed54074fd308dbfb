/*
 * Defines only the descriptor, which takes the shared percentage formatter instead of making
 * another; the calculation is inherited.
 */
#include "StandardDeviationLosingTradeResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& StandardDeviationLosingTradeResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("StandardDeviationLosingTradeResultAccumulator"), QStringLiteral("% Standard Dev. Loss"), sharedFormatter(), &make);
    return cls;
}

}  // namespace qv::sim
