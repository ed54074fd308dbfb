/*
 * Supplies the descriptor and the one step that sets this result apart from other signal
 * recordings: taking the signal's description.
 */
#include "SignalResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& SignalResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("SignalResultAccumulator"), QStringLiteral("Signal"), nullptr, &make);
    return cls;
}

QVariant SignalResultAccumulator::valueOfSignal(const TradeSignal& signal) const
{
    return signal.signalDescription();
}

}  // namespace qv::sim
