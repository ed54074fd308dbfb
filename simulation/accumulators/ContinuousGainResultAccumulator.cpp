/*
 * Describes the largest rise over a run of closes; the run itself is tracked in the base template.
 */
#include "ContinuousGainResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& ContinuousGainResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("ContinuousGainResultAccumulator"), QStringLiteral("Cont. gain"), ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

}  // namespace qv::sim
