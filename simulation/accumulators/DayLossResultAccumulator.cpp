/*
 * Describes the largest one-day fall, which the base template records as a positive per cent
 * figure.
 */
#include "DayLossResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& DayLossResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("DayLossResultAccumulator"), QStringLiteral("Day loss"), ResultFormatter::make(ResultFormatter::Kind::ExtremePercentage), &make);
    return cls;
}

}  // namespace qv::sim
