#pragma once

#include "FixedResultAccumulator.h"

namespace qv::sim {

// The description of the simulated day's signal.
class SignalResultAccumulator final : public ResultAccumulatorOf<SignalResultAccumulator, SignalRecordingResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

protected:
    QVariant valueOfSignal(const TradeSignal& signal) const override;
};

}  // namespace qv::sim
