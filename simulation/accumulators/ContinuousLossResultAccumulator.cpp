/*
 * Describes the largest fall over a run of closes; the base template keeps the run's starting
 * value.
 */
#include "ContinuousLossResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& ContinuousLossResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("ContinuousLossResultAccumulator"), QStringLiteral("Cont. loss"), ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

}  // namespace qv::sim
