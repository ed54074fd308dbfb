/*
 * Plugs the transaction type into the inherited signal recording; with a null formatter, the bare
 * value is what gets shown.
 */
#include "SignalTransactionResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& SignalTransactionResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("SignalTransactionResultAccumulator"), QStringLiteral("Signal Transaction Type"), nullptr, &make);
    return cls;
}

QVariant SignalTransactionResultAccumulator::valueOfSignal(const TradeSignal& signal) const
{
    return signal.transactionType();
}

}  // namespace qv::sim
