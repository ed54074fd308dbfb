/*
 * Describes the largest one-day rise; the base template compares each close with the one before
 * it.
 */
#include "DayGainResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& DayGainResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("DayGainResultAccumulator"), QStringLiteral("Day gain"), ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

}  // namespace qv::sim
