#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The transaction type of the simulated day's signal: 0 hold, 1 buy, 2 sell.
class SignalTransactionResultAccumulator final : public ResultAccumulatorOf<SignalTransactionResultAccumulator, SignalRecordingResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

protected:
    QVariant valueOfSignal(const TradeSignal& signal) const override;
};

}  // namespace qv::sim
