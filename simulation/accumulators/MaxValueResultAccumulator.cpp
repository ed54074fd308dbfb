/*
 * Keeps the account's highest closing value as a running maximum, with the latest result itself as
 * the only state.
 */
#include "MaxValueResultAccumulator.h"

namespace qv::sim {

const ResultAccumulatorClass& MaxValueResultAccumulator::staticClass()
{
    static const ResultAccumulatorClass cls(QStringLiteral("MaxValueResultAccumulator"), QStringLiteral("Max. value"),
                                            ResultFormatter::make(ResultFormatter::Kind::Money), &make);
    return cls;
}

void MaxValueResultAccumulator::simulationWillBegin(const Notification&)
{
    setLatestFloat(0.0f);
    storeLatestResultIfNecessary();
}

void MaxValueResultAccumulator::dayDidEnd(const Notification& notification)
{
    const float value = dayData(notification, false).accountValueAtClose();
    // Closes of 100, 120 and 110 leave 120, which is also the value offered for storing on the
    // third day.
    if (value > latestFloat()) setLatestFloat(value);
    storeLatestResultIfNecessary();
}

}  // namespace qv::sim
